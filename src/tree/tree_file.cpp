/*
 * Reads and writes an article tree as a flat run of bytes, in the current format or, for reading,
 * an older one too. A load goes from the file's bytes through ByteReader into a loop that adds
 * nodes to the TreeList, each node followed by its children. A save walks the tree in the same
 * order into one string, which is then written to the file in one call. The record layout is
 * spelled out on both sides, so the reader and the writer must change together.
 */
#include "tree/tree_file.h"

#include "files/atomic_file.h"
#include "tree/tree_ops.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace ql {
namespace {

// A leading number below zero marks the current format, because the old format begins with a count
// of top nodes, which is zero or more.
constexpr std::int32_t kFormatMark = -1;
// Six 4-byte fields, 6 * 4 = 24; the number holding the size itself is not counted.
constexpr std::int32_t kRecordSize = 24;
// ArticleTree has three levels; anything deeper is not one of our trees.
constexpr int kDeepestLevel = 2;

// Each read checks what is left before it moves pos_, so a failed read returns false and leaves
// the position where it was.
class ByteReader {
public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - pos_; }

  bool readInt(std::int32_t& value) {
    if (remaining() < 4)
      return false;
    // Numbers are stored low byte first. The loop starts from the highest byte, so 18 00 00 00 in
    // hex gives 24 on a machine of either byte order.
    std::uint32_t raw = 0;
    for (int i = 3; i >= 0; --i)
      raw = (raw << 8) | static_cast<unsigned char>(bytes_[pos_ + i]);
    std::memcpy(&value, &raw, 4);
    pos_ += 4;
    return true;
  }

  bool readByte(unsigned char& value) {
    if (remaining() < 1)
      return false;
    value = static_cast<unsigned char>(bytes_[pos_++]);
    return true;
  }

  // The length is checked against the remaining bytes before the copy, so an oversized length in
  // the file fails without allocating for it.
  bool readText(std::size_t length, std::string& text) {
    if (remaining() < length)
      return false;
    text.assign(bytes_.substr(pos_, length));
    pos_ += length;
    return true;
  }

  bool skip(std::size_t count) {
    if (remaining() < count)
      return false;
    pos_ += count;
    return true;
  }

private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

TreeReadResult failure(TreeFormat format, std::string error) {
  return TreeReadResult{false, format, std::move(error)};
}

// Children still to be read for one parent; a null parent stands for the top of the tree.
struct PendingChildren {
  TreeNode* parent;
  std::int32_t remaining;
  int level;
};

// Uses an explicit stack in place of recursion: the last frame is the parent whose children come
// next in the file. On failure the nodes added so far stay in the tree, so the caller must look at
// the result before using it.
TreeReadResult readEntries(TreeList& tree, ByteReader& in, TreeFormat format,
                           std::int32_t topCount) {
  const char* truncated = "файл дерева обрывается";
  // A negative count is taken as zero, which gives an empty tree and a successful read.
  std::vector<PendingChildren> stack{{nullptr, topCount < 0 ? 0 : topCount, 0}};
  while (!stack.empty()) {
    PendingChildren& frame = stack.back();
    if (frame.remaining == 0) {
      stack.pop_back();
      continue;
    }
    // The frame is counted down and copied out before the push_back below, which may move the
    // stack's storage and leave the reference dangling.
    --frame.remaining;
    const int level = frame.level;
    TreeNode* parent = frame.parent;

    std::int32_t recordSize = 0;
    if (!in.readInt(recordSize))
      return failure(format, truncated);
    // This check also keeps the subtraction in the skip below from going negative and turning into
    // a huge unsigned count.
    if (recordSize < kRecordSize)
      return failure(format, "запись узла короче 24 байт");
    std::int32_t fields[6];
    for (std::int32_t& field : fields)
      if (!in.readInt(field))
        return failure(format, truncated);
    // A longer record is accepted and its extra bytes passed over: a size of 32 skips 8.
    if (!in.skip(static_cast<std::size_t>(recordSize - kRecordSize)))
      return failure(format, truncated);
    const std::int32_t childCount = fields[4] < 0 ? 0 : fields[4];
    const std::int32_t valueCount = fields[5] < 0 ? 0 : fields[5];

    TreeNode* node = parent == nullptr ? tree.appendTop() : tree.appendChild(parent);
    node->imageIndex = fields[0];
    node->selectedIndex = fields[1];
    node->stateIndex = fields[2];
    node->data = fields[3];
    for (std::int32_t v = 0; v < valueCount; ++v) {
      std::size_t length = 0;
      // The current format stores a text length in 4 bytes, the old one in a single byte, so an
      // old text has at most 255 bytes.
      if (format == TreeFormat::Current) {
        std::int32_t declared = 0;
        if (!in.readInt(declared))
          return failure(format, truncated);
        if (declared < 0)
          return failure(format, "отрицательная длина текста");
        length = static_cast<std::size_t>(declared);
      } else {
        unsigned char declared = 0;
        if (!in.readByte(declared))
          return failure(format, truncated);
        length = declared;
      }
      std::string text;
      if (!in.readText(length, text))
        return failure(format, truncated);
      node->setValue(v, std::move(text));
    }
    // Top nodes are level 0, so a node at level 2 may have no children. The new frame goes on top,
    // so these children are read before the node's next sibling.
    if (childCount > 0) {
      if (level >= kDeepestLevel)
        return failure(format, "узлы глубже уровня статей");
      stack.push_back({node, childCount, level + 1});
    }
  }
  return TreeReadResult{true, format, {}};
}

// Counterpart of readInt: the low byte goes first, so -1 becomes four FF bytes.
void putInt(std::string& out, std::int32_t value) {
  std::uint32_t raw = 0;
  std::memcpy(&raw, &value, 4);
  const char bytes[4] = {static_cast<char>(raw & 0xFF), static_cast<char>((raw >> 8) & 0xFF),
                         static_cast<char>((raw >> 16) & 0xFF),
                         static_cast<char>((raw >> 24) & 0xFF)};
  out.append(bytes, 4);
}

// Writes fields in the order readEntries takes them, then the texts, then the children by
// recursion. The image index comes from NodeImageIndex and not straight from the node's field.
void writeNode(const TreeList& tree, const TreeNode& node, std::string& out) {
  putInt(out, kRecordSize);
  putInt(out, NodeImageIndex(tree, node));
  putInt(out, node.selectedIndex);
  putInt(out, node.stateIndex);
  putInt(out, node.data);
  putInt(out, node.childCount());
  putInt(out, node.valueCount());
  for (const std::string& value : node.values()) {
    putInt(out, static_cast<std::int32_t>(value.size()));
    out += value;
  }
  for (int i = 0; i < node.childCount(); ++i)
    writeNode(tree, *node.child(i), out);
}

} // namespace

// Replaces the whole content of the tree, even when the bytes turn out to be bad. Every branch
// sets result and falls through to endUpdate, so that beginUpdate is matched on failure too.
TreeReadResult ReadTreeBytes(TreeList& tree, std::string_view bytes) {
  tree.beginUpdate();
  tree.clear();
  ByteReader in(bytes);
  TreeReadResult result;
  std::int32_t first = 0;
  if (!in.readInt(first)) {
    result = failure(TreeFormat::Current, "файл дерева пуст или обрывается");
  } else if (first < 0) {
    std::int32_t topCount = 0;
    if (in.readInt(topCount))
      result = readEntries(tree, in, TreeFormat::Current, topCount);
    else
      result = failure(TreeFormat::Current, "файл дерева обрывается");
  } else {
    // In the old format the number just read is already the count of top nodes, so it is passed on
    // and not read again.
    result = readEntries(tree, in, TreeFormat::Old, first);
  }
  tree.endUpdate();
  return result;
}

// A file that can't be read also empties the tree, so the old content doesn't remain after a
// failed load.
TreeReadResult LoadTreeFile(TreeList& tree, const std::filesystem::path& path) {
  const auto bytes = files::readWholeFile(path);
  if (!bytes) {
    tree.clear();
    return failure(TreeFormat::Current, "не удаётся открыть файл «" + path.string() + "»");
  }
  return ReadTreeBytes(tree, *bytes);
}

std::string SerializeTree(const TreeList& tree) {
  std::string out;
  // Reserves room up front: 8 bytes for the mark and the top count, 28 for each node and 4 plus
  // its length for each text. One node with one 5-byte text gives 8 + 28 + 4 + 5 = 45.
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
