// Any bytes may arrive as a tree file (backups, snapshots, files opened from
// the shell). Reading must never misbehave, and whatever it accepts must
// survive our own save and load unchanged.
#include "core/catalogue/tree_file.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<const ql::TreeNode*> nodesOf(const ql::TreeList& tree) {
  std::vector<const ql::TreeNode*> nodes;
  tree.forEachNode([&](const ql::TreeNode* node) { nodes.push_back(node); });
  return nodes;
}

// The image index is recomputed on saving; everything else is kept.
void requireSameTrees(const ql::TreeList& read, const ql::TreeList& reread) {
  using ql::fuzz::require;
  const auto before = nodesOf(read);
  const auto after = nodesOf(reread);
  require(before.size() == after.size(), "a save keeps every node");
  for (std::size_t i = 0; i < before.size(); ++i) {
    const ql::TreeNode& a = *before[i];
    const ql::TreeNode& b = *after[i];
    require(a.level() == b.level() && a.childCount() == b.childCount(), "a save keeps the shape");
    require(std::ranges::equal(a.values(), b.values()), "a save keeps the texts");
    require(a.selectedIndex == b.selectedIndex && a.stateIndex == b.stateIndex && a.data == b.data,
            "a save keeps the record fields");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ql::fuzz::require;
  ql::TreeList tree;
  const ql::TreeReadResult first =
      ql::ReadTreeBytes(tree, std::string_view(reinterpret_cast<const char*>(data), size));
  require(first.ok == first.error.empty(), "an error text exactly when reading fails");
  if (!first.ok)
    return 0;

  const std::string saved = ql::SerializeTree(tree);
  ql::TreeList reread;
  const ql::TreeReadResult second = ql::ReadTreeBytes(reread, saved);
  require(second.ok, "a saved tree reads back");
  require(second.format == ql::TreeFormat::Current, "a saved tree is in the current format");
  requireSameTrees(tree, reread);
  require(ql::SerializeTree(reread) == saved, "saving a reread tree gives the same bytes");
  return 0;
}
