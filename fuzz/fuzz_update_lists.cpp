// The update lists come from a web site. Whatever they hold, every name the
// update would fetch is a plain relative name whose file lands inside the
// archive folder, links planted in it included, and making its folders
// creates nothing outside.
#include "core/update/list_names.h"
#include "core/update/proxy_settings.h"
#include "core/update/update_lists.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class Archive {
public:
  Archive() : base_(root_.path() / "base"), outside_(root_.path() / "outside") {
    fs::create_directories(base_ / "images");
    fs::create_directories(outside_);
    fs::create_directory_symlink(outside_, base_ / "out");
    fs::create_directory_symlink("../../outside", base_ / "images" / "up");
    realBase_ = fs::canonical(base_).string() + "/";
  }
  const fs::path& base() const { return base_; }
  bool outsideEmpty() const { return fs::is_empty(outside_); }

  // The deepest existing folder on the way to `path` lies in the archive.
  bool lands(const fs::path& path) const {
    std::error_code error;
    fs::path existing = path.parent_path();
    while (!fs::exists(existing, error))
      existing = existing.parent_path();
    return (fs::canonical(existing, error).string() + "/").starts_with(realBase_);
  }

private:
  ql::fuzz::ScratchFolder root_;
  fs::path base_;
  fs::path outside_;
  std::string realBase_;
};

void checkName(const ql::update::UpdateFolder& folder, const Archive& archive,
               const std::string& name, bool makeFolders) {
  using ql::fuzz::require;
  require(ql::update::IsPlainRelativeName(name), "an accepted name is plain");
  require(name.find('\0') == std::string::npos, "an accepted name holds no NUL");
  const fs::path path = folder.pathOf(name);
  require(!path.empty(), "an accepted name has a path");
  require(archive.lands(path), "an accepted name lands in the archive");
  if (makeFolders && name.size() < 64 && folder.makeFoldersFor(name))
    require(archive.lands(path), "its folders were made in the archive");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Archive archive;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ql::update::UpdateFolder folder(archive.base());
  for (const auto& article : ql::update::ReadNewArticlesList(bytes, folder).articles)
    checkName(folder, archive, article.fileName, false);
  for (const auto& file : ql::update::ReadLinkedFilesList(bytes, folder).files)
    if (!file.linkedPath.empty() || !file.articleFile.empty())
      checkName(folder, archive, file.linkedPath, true);
  ql::fuzz::require(archive.outsideEmpty(), "nothing was made outside the archive");
  ql::update::ParseProxyIni(bytes);
  return 0;
}
