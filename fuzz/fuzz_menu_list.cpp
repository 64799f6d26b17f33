// menu.list comes with a distribution and may be edited by hand. Whatever it
// holds, the import must build a well-formed three-level tree whose counts
// match its structure, and every article's file must really lie in the
// archive folder, whatever links and folders stand in the way.
#include "core/catalogue/menu_list.h"
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/files/base_path.h"
#include "core/ports/silent_ui.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// One archive folder for the whole run, with articles in sub-folders to
// find and links that lead out of it.
class Archive {
public:
  Archive() : base_(root_.path() / "base") {
    const fs::path outside = root_.path() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "c.html") << "<html></html>";
    fs::create_directories(base_ / "sub" / "Deeper");
    std::ofstream(base_ / "a.html") << "<html></html>";
    std::ofstream(base_ / "sub" / "b.html") << "<html></html>";
    std::ofstream(base_ / "sub" / "Deeper" / "d.html") << "<html></html>";
    fs::create_symlink(outside / "c.html", base_ / "c.html");
    fs::create_symlink("../../outside", base_ / "sub" / "Deeper" / "out");
    fs::create_symlink("Deeper", base_ / "sub" / "inner");
    realBase_ = fs::canonical(base_);
  }

  const fs::path& base() const { return base_; }
  fs::path list() const { return base_ / "menu.list"; }

  // realpath of the article's file, below the real archive folder.
  bool holds(std::string_view storedName) const {
    const fs::path resolved = ql::files::resolveInBase(base_, storedName);
    std::error_code error;
    const fs::path real = fs::canonical(resolved, error);
    if (error)
      return false;
    const auto [end, rest] =
        std::mismatch(realBase_.begin(), realBase_.end(), real.begin(), real.end());
    return end == realBase_.end() && rest != real.end();
  }

private:
  ql::fuzz::ScratchFolder root_;
  fs::path base_;
  fs::path realBase_;
};

void checkTree(const ql::TreeList& tree, const Archive& archive) {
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
      require(ql::files::fileExistsInBase(archive.base(), node->value(ql::ColFileName)),
              "an article's file exists");
      require(archive.holds(node->value(ql::ColFileName)), "an article's file is in the archive");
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
  checkTree(tree, archive);

  ql::TreeList reread;
  require(ql::ReadTreeBytes(reread, ql::SerializeTree(tree)).ok, "the imported tree saves");
  return 0;
}
