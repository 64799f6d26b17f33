#pragma once

#include "core/catalogue/tree_list.h"
#include "core/ports/ui.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ql {

// What an import of menu.list did.
struct MenuListImport {
  bool imported = false;              // the list existed and was read
  bool problems = false;              // articles or lines were skipped
  std::vector<std::string> noFile;    // titles without a file name (UTF-8)
  std::vector<std::string> missing;   // "title [file]" of missing files (UTF-8)
  std::vector<std::string> misplaced; // lines with no place in the tree (UTF-8)
};

// Builds the tree from the distribution outline `listFile`, whose article
// file names are relative to `baseDir`, and tells the user what it skipped.
// Does nothing when the file does not exist.
MenuListImport ImportMenuList(TreeList& tree, const std::filesystem::path& baseDir,
                              const std::filesystem::path& listFile, Ui& ui);

} // namespace ql
