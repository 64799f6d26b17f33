// Full-text search reads the file of every stored name, and stored names
// come from lists and pages of outside origin. A name reads a file of the
// archive or nothing: never one outside it, not through "..", a leading
// slash or a symbolic link, and exactly when the archive's name rule says
// the file exists.
#include "core/files/base_path.h"
#include "core/search/article_file.h"
#include "core/text/cp1251.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// BaseDir with sub-folders, names in two letter cases and a Cyrillic one,
// and links that lead inside and outside; every file inside holds its
// own name, every file outside the word "outside".
class Archive {
public:
  Archive() : base_(root_.path() / "base") {
    const fs::path outside = root_.path() / "outside";
    fs::create_directories(outside / "deep");
    ql::fuzz::writeFile(outside / "secret.html", "outside");
    ql::fuzz::writeFile(outside / "deep" / "a.html", "outside");
    fs::create_directories(base_ / "sub" / "Deeper");
    for (const char* name : {"a.html", "Mixed.HTML", "sub/b.html", "sub/Deeper/c.htm"})
      ql::fuzz::writeFile(base_ / name, std::string("inside:") + name);
    ql::fuzz::writeFile(base_ / ql::text::toUtf8("\xd1\xf2\xe0\xf2\xfc\xff.html"), "inside:ru");
    fs::create_symlink(outside / "secret.html", base_ / "secret.html");
    fs::create_symlink(outside / "deep", base_ / "deep");
    fs::create_symlink("../../outside", base_ / "sub" / "up");
    fs::create_symlink("b.html", base_ / "sub" / "same.html");
  }
  const fs::path& base() const { return base_; }

private:
  ql::fuzz::ScratchFolder root_;
  fs::path base_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ql::fuzz::require;
  static const Archive archive;
  const std::string_view name = ql::fuzz::asText(data, size);
  std::string text = "stale";
  const bool read = ql::search::ReadArticleFile(archive.base(), name, text);
  if (read)
    require(text.rfind("inside:", 0) == 0, "only a file of the archive is read");
  require(read == ql::files::fileExistsInBase(archive.base(), name),
          "read exactly when the name rule finds the file");
  return 0;
}
