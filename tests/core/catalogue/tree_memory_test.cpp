// What reading a tree file allocates against the file's size. This program
// counts every allocation through its own operator new, so it stands apart
// from the other tree tests.
#include "core/catalogue/tree_file.h"
#include "support/tree_builder.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {

std::size_t liveBytes = 0;
std::size_t peakBytes = 0;

// Each block keeps its size in front of it.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* counted(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr)
    throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  liveBytes += size;
  peakBytes = std::max(peakBytes, liveBytes);
  return block + kHeader;
}

void release(void* pointer) {
  if (pointer == nullptr)
    return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  liveBytes -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
  return counted(size);
}
void* operator new[](std::size_t size) {
  return counted(size);
}
void operator delete(void* pointer) noexcept {
  release(pointer);
}
void operator delete[](void* pointer) noexcept {
  release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  release(pointer);
}

namespace ql {
namespace {

std::string le(std::int32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  return out;
}

std::string record(std::int32_t children, std::int32_t values) {
  return le(24) + le(0) + le(0) + le(-1) + le(0) + le(children) + le(values);
}

constexpr std::size_t kFileSize = 4'000'000;

// Old format: top-level nodes of `values` empty values each, one byte a
// value, filling about kFileSize bytes.
std::string oldNodesOfEmptyValues(std::size_t values) {
  const std::size_t nodeBytes = 28 + values;
  const std::size_t nodes = std::max<std::size_t>(1, (kFileSize - 4) / nodeBytes);
  const std::size_t perNode = nodes == 1 ? kFileSize - 32 : values;
  std::string bytes = le(static_cast<std::int32_t>(nodes));
  for (std::size_t i = 0; i < nodes; ++i)
    bytes += record(0, static_cast<std::int32_t>(perNode)) + std::string(perNode, '\0');
  return bytes;
}

// Current format: one subcategory of bare articles, or of articles whose
// values are all empty.
std::string currentArticles(std::int32_t values) {
  const std::string article = record(0, values) + std::string(4 * values, '\0');
  const auto articles = static_cast<std::int32_t>((kFileSize - 64) / article.size());
  std::string bytes = le(-1) + le(1) + record(1, 0) + record(articles, 0);
  for (std::int32_t i = 0; i < articles; ++i)
    bytes += article;
  return bytes;
}

struct Reading {
  bool ok;
  double timesFileSize; // peak allocation while reading
};

Reading read(const std::string& bytes) {
  TreeList tree;
  const std::size_t before = liveBytes;
  peakBytes = liveBytes;
  const bool ok = ReadTreeBytes(tree, bytes).ok;
  return {ok, static_cast<double>(peakBytes - before) / static_cast<double>(bytes.size())};
}

// A file of a few megabytes, whatever its shape, loads within a few times
// its size: a node takes a fixed size beside its values, which stay in the
// file's bytes or, in the old format, take four bytes more each.
TEST(TreeFileMemory, CraftedFilesStayWithinAMultipleOfTheirSize) {
  struct Case {
    const char* shape;
    std::string bytes;
  };
  const Case cases[] = {
      {"one node of four million empty values", oldNodesOfEmptyValues(kFileSize)},
      {"old nodes of 6 empty values", oldNodesOfEmptyValues(6)},
      {"old nodes of 8 empty values", oldNodesOfEmptyValues(8)},
      {"old nodes of 12 empty values", oldNodesOfEmptyValues(12)},
      {"old nodes of 40 empty values", oldNodesOfEmptyValues(40)},
      {"old nodes of 1000 empty values", oldNodesOfEmptyValues(1000)},
      {"bare articles", currentArticles(0)},
      {"articles of 5 empty values", currentArticles(5)},
      {"articles of 50 empty values", currentArticles(50)},
  };
  for (const auto& c : cases) {
    const Reading reading = read(c.bytes);
    EXPECT_TRUE(reading.ok) << c.shape;
    EXPECT_LE(reading.timesFileSize, 5.0) << c.shape;
  }
}

// Room for children is reserved as declared only as far as the bytes that
// remain could hold them.
TEST(TreeFileMemory, DeclaredCountsReserveNoMoreThanTheBytesHold) {
  const std::string nodes = [] {
    std::string bytes;
    for (std::size_t i = 0; i < kFileSize / 28; ++i)
      bytes += record(0, 0);
    return bytes;
  }();
  const std::string manyTop = le(-1) + le(0x7FFFFFFF) + nodes;
  const std::string manyChildren = le(-1) + le(1) + record(0x7FFFFFFF, 0) + nodes;
  for (const std::string* bytes : {&manyTop, &manyChildren}) {
    const Reading reading = read(*bytes);
    EXPECT_FALSE(reading.ok);
    EXPECT_LE(reading.timesFileSize, 5.0);
  }
}

// Values stay in the file's bytes: beside them only the nodes, which take
// less than the articles' bytes in the file.
TEST(TreeFileMemory, AnOrdinaryCatalogueTakesLittleMoreThanItsSize) {
  TreeList tree;
  std::vector<test::ArticleSpec> articles;
  for (int i = 0; i < 20000; ++i)
    articles.emplace_back("Статья о сортировке номер " + std::to_string(i),
                          "sort_" + std::to_string(i) + ".html", i % 3 == 0 ? "1" : "");
  test::buildTree(tree, {{"Алгоритмы", {{"Сортировка", articles}}}});
  const std::string bytes = SerializeTree(tree);
  const Reading reading = read(bytes);
  EXPECT_TRUE(reading.ok);
  EXPECT_LE(reading.timesFileSize, 2.5);
}

} // namespace
} // namespace ql
