#include "core/catalogue/tree_file.h"

#include "core/files/atomic_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace ql {
namespace {

constexpr std::int32_t kRecordSize = 24;
// ArticleTree has three levels; anything deeper is not one of our trees.
constexpr int kDeepestLevel = 2;
constexpr const char* kTruncated = "файл дерева обрывается";
constexpr const char* kTooDense =
    "файл дерева повреждён: его узлы и тексты заняли бы в памяти во много раз больше его размера";

class ByteReader {
public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - pos_; }

  bool readInt(std::int32_t& value) {
    if (remaining() < 4)
      return false;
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

// What reading may take in memory: a small multiple of the file's size.
// Each node and value is charged what it occupies, so that a file of bare
// nodes or of empty values (one byte each in the old format, 32 in memory)
// cannot ask for far more than it has bytes; ordinary trees take about four
// times their size.
class MemoryBudget {
public:
  explicit MemoryBudget(std::size_t fileSize) : left_(kTimesFileSize * fileSize + kFloor) {}

  bool chargeNode() { return charge(sizeof(TreeNode) + kNodeSlot + kHeapOverhead); }
  // The node's own list, when it holds more values than fit in the node.
  bool chargeValueList(std::size_t count) {
    return count <= kColumnCount || charge(count * sizeof(std::string) + kHeapOverhead);
  }
  bool chargeText(std::size_t length) {
    return length <= kInlineText || charge(length + 1 + kHeapOverhead);
  }

private:
  static constexpr std::size_t kTimesFileSize = 16;
  static constexpr std::size_t kFloor = 64 * 1024;
  static constexpr std::size_t kHeapOverhead = 16;
  // The node's place in its parent's list, which grows by doubling.
  static constexpr std::size_t kNodeSlot = 2 * sizeof(void*);
  static inline const std::size_t kInlineText = std::string().capacity();

  bool charge(std::size_t bytes) {
    if (bytes > left_)
      return false;
    left_ -= bytes;
    return true;
  }

  std::size_t left_;
};

TreeReadResult failure(TreeFormat format, std::string error) {
  return TreeReadResult{false, format, std::move(error)};
}

struct PendingChildren {
  TreeNode* parent;
  std::int32_t remaining;
  int level;
};

// Reads one value: its length field and text. Gives why it failed, or
// nullptr.
const char* readValue(ByteReader& in, TreeFormat format, MemoryBudget& budget, std::string& text) {
  std::size_t length = 0;
  if (format == TreeFormat::Current) {
    std::int32_t declared = 0;
    if (!in.readInt(declared))
      return kTruncated;
    if (declared < 0)
      return "отрицательная длина текста";
    length = static_cast<std::size_t>(declared);
  } else {
    unsigned char declared = 0;
    if (!in.readByte(declared))
      return kTruncated;
    length = declared;
  }
  if (in.remaining() < length)
    return kTruncated;
  if (!budget.chargeText(length))
    return kTooDense;
  return in.readText(length, text) ? nullptr : kTruncated;
}

TreeReadResult readEntries(TreeList& tree, ByteReader& in, TreeFormat format, std::int32_t topCount,
                           MemoryBudget& budget) {
  // Each value takes at least its length field.
  const std::size_t smallestValue = format == TreeFormat::Current ? 4 : 1;
  std::vector<PendingChildren> stack{{nullptr, topCount < 0 ? 0 : topCount, 0}};
  while (!stack.empty()) {
    PendingChildren& frame = stack.back();
    if (frame.remaining == 0) {
      stack.pop_back();
      continue;
    }
    --frame.remaining;
    const int level = frame.level;
    TreeNode* parent = frame.parent;

    std::int32_t recordSize = 0;
    if (!in.readInt(recordSize))
      return failure(format, kTruncated);
    if (recordSize < kRecordSize)
      return failure(format, "запись узла короче 24 байт");
    std::int32_t fields[6];
    for (std::int32_t& field : fields)
      if (!in.readInt(field))
        return failure(format, kTruncated);
    if (!in.skip(static_cast<std::size_t>(recordSize - kRecordSize)))
      return failure(format, kTruncated);
    const std::int32_t childCount = fields[4] < 0 ? 0 : fields[4];
    const auto valueCount = static_cast<std::size_t>(fields[5] < 0 ? 0 : fields[5]);

    if (!budget.chargeNode())
      return failure(format, kTooDense);
    TreeNode* node = parent == nullptr ? tree.appendTop() : tree.appendChild(parent);
    node->imageIndex = fields[0];
    node->selectedIndex = fields[1];
    node->stateIndex = fields[2];
    node->data = fields[3];
    if (valueCount > in.remaining() / smallestValue)
      return failure(format, kTruncated);
    if (!budget.chargeValueList(valueCount))
      return failure(format, kTooDense);
    // More values than a node holds in itself go to one list of the exact
    // size, not one grown value by value.
    const bool listed = valueCount > static_cast<std::size_t>(kColumnCount);
    std::vector<std::string> many;
    if (listed)
      many.reserve(valueCount);
    for (std::size_t v = 0; v < valueCount; ++v) {
      std::string text;
      if (const char* error = readValue(in, format, budget, text))
        return failure(format, error);
      if (listed)
        many.push_back(std::move(text));
      else
        node->setValue(static_cast<int>(v), std::move(text));
    }
    if (listed)
      node->setValues(std::move(many));
    if (childCount > 0) {
      if (level >= kDeepestLevel)
        return failure(format, "узлы глубже уровня статей");
      stack.push_back({node, childCount, level + 1});
    }
  }
  return TreeReadResult{true, format, {}};
}

} // namespace

TreeReadResult ReadTreeBytes(TreeList& tree, std::string_view bytes) {
  tree.beginUpdate();
  tree.clear();
  ByteReader in(bytes);
  MemoryBudget budget(bytes.size());
  TreeReadResult result;
  std::int32_t first = 0;
  if (!in.readInt(first)) {
    result = failure(TreeFormat::Current, "файл дерева пуст или обрывается");
  } else if (first < 0) {
    std::int32_t topCount = 0;
    if (in.readInt(topCount))
      result = readEntries(tree, in, TreeFormat::Current, topCount, budget);
    else
      result = failure(TreeFormat::Current, kTruncated);
  } else {
    result = readEntries(tree, in, TreeFormat::Old, first, budget);
  }
  tree.endUpdate();
  return result;
}

TreeReadResult LoadTreeFile(TreeList& tree, const std::filesystem::path& path) {
  const auto bytes = files::readWholeFile(path);
  if (!bytes) {
    tree.clear();
    return failure(TreeFormat::Current, "не удаётся открыть файл «" + path.string() + "»");
  }
  return ReadTreeBytes(tree, *bytes);
}

} // namespace ql
