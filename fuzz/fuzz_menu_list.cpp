// menu.list comes with a distribution and may be edited by hand. Whatever it
// holds, the import must build a well-formed three-level tree whose counts
// match its structure.
#include "files/base_path.h"
#include "fuzz_check.h"
#include "platform/silent_ui.h"
#include "tree/menu_list.h"
#include "tree/tree_file.h"
#include "tree/tree_ops.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// One archive folder for the whole run, with a few articles to find.
class Archive {
public:
  Archive() {
    std::string pattern = (fs::temp_directory_path() / "quillora-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      std::abort();
    base_ = pattern;
    fs::create_directories(base_ / "sub");
    std::ofstream(base_ / "a.html") << "<html></html>";
    std::ofstream(base_ / "sub" / "b.html") << "<html></html>";
  }
  ~Archive() {
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  const fs::path& base() const { return base_; }
  fs::path list() const { return base_ / "menu.list"; }

private:
  fs::path base_;
};

void checkTree(const ql::TreeList& tree, const fs::path& base) {
  using ql::fuzz::require;
  tree.forEachNode([&](const ql::TreeNode* node) {
    const int level = node->level();
    require(level <= ql::kArticleLevel, "no node below the article level");
    if (level < ql::kArticleLevel) {
      require(node->valueCount() == 2, "a category or subcategory has title and count");
      require(node->value(ql::ColCount) == std::to_string(node->childCount()),
              "a count matches the children");
    } else {
      require(node->valueCount() == 3, "an article has title, count and file name");
      require(ql::files::fileExistsInBase(base, node->value(ql::ColFileName)),
              "an article's file exists");
    }
  });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ql::fuzz::require;
  static const Archive archive;
  {
    std::ofstream out(archive.list(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    require(out.good(), "menu.list written");
  }

  ql::TreeList tree;
  ql::SilentUi ui;
  const ql::MenuListImport result = ql::ImportMenuList(tree, archive.base(), archive.list(), ui);
  require(result.imported, "an existing list is imported");
  require(result.problems ==
              (!result.noFile.empty() || !result.missing.empty() || !result.misplaced.empty()),
          "problems are reported exactly when something was skipped");
  checkTree(tree, archive.base());

  ql::TreeList reread;
  require(ql::ReadTreeBytes(reread, ql::SerializeTree(tree)).ok, "the imported tree saves");
  return 0;
}
