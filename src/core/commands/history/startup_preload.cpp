/*
 * Reads and counts one tree file in the background and hands the nodes over once. The worker fills
 * `tree_`, so nothing else may touch that tree until the future has been waited for.
 */
#include "core/commands/history/startup_preload.h"

#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"

namespace ql {

StartupTreePreload::StartupTreePreload(std::filesystem::path file) : file_(std::move(file)) {
  // Must come before the worker starts, as RecountTree there works by these columns.
  SetupMainColumns(tree_);
  // Read where it is called when no thread is to be had.
  read_ = std::async(std::launch::async | std::launch::deferred, [this] {
    if (!LoadTreeFile(tree_, file_).ok)
      return false;
    RecountTree(tree_);
    return true;
  });
}

StartupTreePreload::~StartupTreePreload() {
  if (read_.valid())
    read_.wait();
}

bool StartupTreePreload::takeInto(TreeList& tree, const std::filesystem::path& file) {
  if (!read_.valid())
    return false;
  // get() empties the future, so one call uses the preload up, even a call that names another
  // file.
  const bool read = read_.get();
  if (!read || file != file_)
    return false;
  tree.takeNodesFrom(tree_);
  handedOver_ = true;
  return true;
}

} // namespace ql
