#pragma once

#include "core/catalogue/tree_list.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ql {

// Old files store text lengths in one byte and have no format mark.
enum class TreeFormat { Current, Old };

struct TreeReadResult {
  bool ok = false;
  TreeFormat format = TreeFormat::Current;
  std::string error; // UTF-8, why the bytes are not a tree file
};

// Replaces the tree with the one in `bytes`. Every count and length is
// checked against the bytes that remain. After a failure the tree holds the
// nodes read before it; callers replace or empty it.
TreeReadResult ReadTreeBytes(TreeList& tree, std::string_view bytes);
TreeReadResult LoadTreeFile(TreeList& tree, const std::filesystem::path& path);

// The tree in the current format, nodes in display order (tree_writer.h
// gives it without a copy).
std::string SerializeTree(const TreeList& tree);
// Saves through the temporary-file-and-rename helper; throws
// files::FileWriteError. `expectedSize` as for SerializeTreeBytes.
void SaveTreeFile(const TreeList& tree, const std::filesystem::path& path,
                  std::size_t expectedSize = 0);

} // namespace ql
