#pragma once

#include "core/catalogue/tree_list.h"

#include <filesystem>
#include <future>

namespace ql {

// The tree file a start is about to load, read on a thread of its own while
// the window is built: the read and the count of the start overlap with the
// browser engine's set-up instead of following it.
class StartupTreePreload {
public:
  // Reads `file` and counts and sorts it as RecountTree does, by the main
  // tree's columns.
  explicit StartupTreePreload(std::filesystem::path file);
  StartupTreePreload(const StartupTreePreload&) = delete;
  StartupTreePreload& operator=(const StartupTreePreload&) = delete;
  ~StartupTreePreload(); // waits for the read

  // Waits for the read; when it read `file` whole, hands its nodes to `tree`
  // and gives true. Otherwise (another file, a failed read, handed over
  // already) leaves `tree` as it is: the caller reads the file itself.
  bool takeInto(TreeList& tree, const std::filesystem::path& file);
  // True once the nodes went to a tree: that tree is counted already.
  bool handedOver() const { return handedOver_; }

private:
  std::filesystem::path file_;
  TreeList tree_;
  bool handedOver_ = false;
  // Last, so that it is waited for before the tree it fills goes.
  std::future<bool> read_;
};

} // namespace ql
