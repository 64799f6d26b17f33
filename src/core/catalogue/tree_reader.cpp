// Reading tree files. Values of the current format stay where the file's
// bytes lie: the list keeps those bytes, and each node points at its own.
#include "core/catalogue/tree_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ql {
namespace {

constexpr std::int32_t kRecordSize = 24;
// The smallest node record: its size field and the record.
constexpr std::size_t kSmallestNode = 4 + kRecordSize;
// ArticleTree has three levels; anything deeper is not one of our trees.
constexpr int kDeepestLevel = 2;
constexpr const char* kTruncated = "файл дерева обрывается";

class ByteReader {
public:
  ByteReader(char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  std::size_t remaining() const { return size_ - pos_; }
  char* here() const { return bytes_ + pos_; }

  bool readInt(std::int32_t& value) {
    if (remaining() < 4)
      return false;
    const std::uint32_t raw = PackedLength(here());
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

  bool skip(std::size_t count) {
    if (remaining() < count)
      return false;
    pos_ += count;
    return true;
  }

private:
  char* bytes_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

TreeReadResult failure(TreeFormat format, std::string error) {
  return TreeReadResult{false, format, std::move(error)};
}

// Walks `count` values of the current format; gives why they do not fit,
// or nullptr.
const char* skipValues(ByteReader& in, std::size_t count) {
  for (std::size_t v = 0; v < count; ++v) {
    std::int32_t length = 0;
    if (!in.readInt(length))
      return kTruncated;
    if (length < 0)
      return "отрицательная длина текста";
    if (!in.skip(static_cast<std::size_t>(length)))
      return kTruncated;
  }
  return nullptr;
}

// Old files give each length one byte: their values are packed anew, after
// a first walk has checked them and summed their size.
const char* packOldValues(ByteReader& in, std::size_t count, TreeList& tree, char*& packed) {
  ByteReader walk = in;
  std::size_t size = 0;
  for (std::size_t v = 0; v < count; ++v) {
    unsigned char length = 0;
    if (!walk.readByte(length) || !walk.skip(length))
      return kTruncated;
    size += 4 + length;
  }
  packed = tree.allocateValueBytes(size);
  char* at = packed;
  for (std::size_t v = 0; v < count; ++v) {
    unsigned char length = 0;
    in.readByte(length);
    PackLength(at, length);
    std::memcpy(at + 4, in.here(), length);
    in.skip(length);
    at += 4 + length;
  }
  return nullptr;
}

struct PendingChildren {
  TreeNode* parent;
  std::int32_t remaining;
  int level;
};

// Room reserved for a declared count, never more than the bytes left could
// hold.
std::int32_t plausibleCount(std::int32_t declared, const ByteReader& in) {
  return static_cast<std::int32_t>(
      std::min(static_cast<std::size_t>(declared), in.remaining() / kSmallestNode));
}

TreeReadResult readEntries(TreeList& tree, ByteReader& in, TreeFormat format,
                           std::int32_t topCount) {
  // Each value takes at least its length field.
  const std::size_t smallestValue = format == TreeFormat::Current ? 4 : 1;
  std::vector<PendingChildren> stack{{nullptr, topCount < 0 ? 0 : topCount, 0}};
  tree.reserveTop(plausibleCount(stack.back().remaining, in));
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
    const std::int32_t valueCount = fields[5] < 0 ? 0 : fields[5];
    if (static_cast<std::size_t>(valueCount) > in.remaining() / smallestValue)
      return failure(format, kTruncated);

    char* packed = in.here();
    const char* error = format == TreeFormat::Current
                            ? skipValues(in, static_cast<std::size_t>(valueCount))
                            : packOldValues(in, static_cast<std::size_t>(valueCount), tree, packed);
    if (error != nullptr)
      return failure(format, error);
    TreeNode* node = tree.appendPacked(parent, packed, valueCount, plausibleCount(childCount, in));
    node->imageIndex = fields[0];
    node->selectedIndex = fields[1];
    node->stateIndex = fields[2];
    node->data = fields[3];
    if (childCount > 0) {
      if (level >= kDeepestLevel)
        return failure(format, "узлы глубже уровня статей");
      stack.push_back({node, childCount, level + 1});
    }
  }
  return TreeReadResult{true, format, {}};
}

// `bytes` is `size` bytes the caller owns when `owned` is empty.
TreeReadResult readTree(TreeList& tree, std::unique_ptr<char[]> owned, const char* bytes,
                        std::size_t size) {
  tree.beginUpdate();
  tree.clear();
  std::int32_t first = 0;
  if (size >= 4) {
    const std::uint32_t raw = PackedLength(bytes);
    std::memcpy(&first, &raw, 4);
  }
  TreeReadResult result;
  if (size < 4) {
    result = failure(TreeFormat::Current, "файл дерева пуст или обрывается");
  } else if (first < 0) {
    // Values are read in place: the list keeps the bytes.
    if (!owned) {
      owned = TreeStorage::newBlock(size);
      std::memcpy(owned.get(), bytes, size);
    }
    ByteReader in(owned.get(), size);
    tree.keepBytes(std::move(owned));
    std::int32_t topCount = 0;
    in.skip(4);
    if (in.readInt(topCount))
      result = readEntries(tree, in, TreeFormat::Current, topCount);
    else
      result = failure(TreeFormat::Current, kTruncated);
  } else {
    // Only read from: the old format's values are packed anew.
    ByteReader in(const_cast<char*>(bytes), size);
    in.skip(4);
    result = readEntries(tree, in, TreeFormat::Old, first);
  }
  tree.endUpdate();
  return result;
}

class FileDescriptor {
public:
  explicit FileDescriptor(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

struct FileBytes {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
};

// The whole file with one read into a buffer that is not filled first.
std::optional<FileBytes> readFile(const std::filesystem::path& path) {
  const FileDescriptor fd(path);
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return std::nullopt;
  FileBytes file;
  const auto expected = static_cast<std::size_t>(info.st_size);
  file.bytes = TreeStorage::newBlock(expected == 0 ? 1 : expected);
  // A file that changes meanwhile gives what it held up to its old size.
  while (file.size < expected) {
    const ssize_t got = ::read(fd.get(), file.bytes.get() + file.size, expected - file.size);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return std::nullopt;
    if (got == 0)
      break;
    file.size += static_cast<std::size_t>(got);
  }
  return file;
}

} // namespace

TreeReadResult ReadTreeBytes(TreeList& tree, std::string_view bytes) {
  return readTree(tree, nullptr, bytes.data(), bytes.size());
}

TreeReadResult LoadTreeFile(TreeList& tree, const std::filesystem::path& path) {
  auto file = readFile(path);
  if (!file) {
    tree.clear();
    return failure(TreeFormat::Current, "не удаётся открыть файл «" + path.string() + "»");
  }
  const char* bytes = file->bytes.get();
  return readTree(tree, std::move(file->bytes), bytes, file->size);
}

} // namespace ql
