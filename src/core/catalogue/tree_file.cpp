#include "core/catalogue/tree_file.h"

#include "core/catalogue/tree_ops.h"
#include "core/files/atomic_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace ql {
namespace {

constexpr std::int32_t kFormatMark = -1;
constexpr std::int32_t kRecordSize = 24;

void putInt(std::string& out, std::int32_t value) {
  std::uint32_t raw = 0;
  std::memcpy(&raw, &value, 4);
  const char bytes[4] = {static_cast<char>(raw & 0xFF), static_cast<char>((raw >> 8) & 0xFF),
                         static_cast<char>((raw >> 16) & 0xFF),
                         static_cast<char>((raw >> 24) & 0xFF)};
  out.append(bytes, 4);
}

void writeNode(const TreeList& tree, const TreeNode& node, std::string& out) {
  putInt(out, kRecordSize);
  putInt(out, NodeImageIndex(tree, node));
  putInt(out, node.selectedIndex);
  putInt(out, node.stateIndex);
  putInt(out, node.data);
  putInt(out, node.childCount());
  putInt(out, node.valueCount());
  for (const std::string_view value : node.values()) {
    putInt(out, static_cast<std::int32_t>(value.size()));
    out += value;
  }
  for (int i = 0; i < node.childCount(); ++i)
    writeNode(tree, *node.child(i), out);
}

} // namespace

std::string SerializeTree(const TreeList& tree) {
  std::string out;
  std::size_t estimate = 8;
  tree.forEachNode([&](const TreeNode* node) {
    estimate += 28 + 4 * node->values().size();
    for (const auto& value : node->values())
      estimate += value.size();
  });
  out.reserve(estimate);
  putInt(out, kFormatMark);
  putInt(out, tree.topCount());
  for (int i = 0; i < tree.topCount(); ++i)
    writeNode(tree, *tree.top(i), out);
  return out;
}

void SaveTreeFile(const TreeList& tree, const std::filesystem::path& path) {
  files::writeFileAtomically(path, SerializeTree(tree));
}

} // namespace ql
