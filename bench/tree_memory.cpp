// Peak memory of reading crafted tree files against their size: a file that
// asks for far more memory than it has bytes must be refused early, while
// ordinary shapes load.
#include "core/catalogue/tree_file.h"
#include "process_memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string le(std::int32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  return out;
}

std::string text4(const std::string& text) {
  return le(static_cast<std::int32_t>(text.size())) + text;
}

std::string record(std::int32_t children, std::int32_t values) {
  return le(24) + le(0) + le(0) + le(-1) + le(0) + le(children) + le(values);
}

// Old format: one node with a value of length zero per remaining byte.
std::string oneNodeOfEmptyValues(std::size_t size) {
  const std::size_t values = size - 4 - 28;
  return le(1) + record(0, static_cast<std::int32_t>(values)) + std::string(values, '\0');
}

// Old format: nodes of six empty values each, one more than a node holds
// in itself.
std::string nodesOfSixEmptyValues(std::size_t size) {
  const std::size_t nodes = (size - 4) / 34;
  std::string bytes = le(static_cast<std::int32_t>(nodes));
  for (std::size_t i = 0; i < nodes; ++i)
    bytes += record(0, 6) + std::string(6, '\0');
  return bytes;
}

// Current format: nodes without values, 28 bytes each.
std::string bareNodes(std::size_t size) {
  const std::size_t nodes = (size - 8) / 28;
  std::string bytes = le(-1) + le(static_cast<std::int32_t>(nodes));
  for (std::size_t i = 0; i < nodes; ++i)
    bytes += record(0, 0);
  return bytes;
}

// Current format: an ordinary catalogue, articles of five short values.
std::string ordinaryArticles(std::size_t size) {
  const std::string article = record(0, 5) + text4("An article about something") + text4("") +
                              text4("article.html") + text4("1") + text4("");
  const std::size_t articles = (size - 8 - 2 * 28) / article.size();
  std::string bytes =
      le(-1) + le(1) + record(1, 0) + record(static_cast<std::int32_t>(articles), 0);
  for (std::size_t i = 0; i < articles; ++i)
    bytes += article;
  return bytes;
}

void measure(const char* name, const std::string& bytes) {
  ql::bench::ReleaseFreedMemory();
  ql::bench::ResetPeak();
  const auto before = ql::bench::ReadMemory();
  bool ok = false;
  {
    ql::TreeList tree;
    ok = ql::ReadTreeBytes(tree, bytes).ok;
  }
  const auto after = ql::bench::ReadMemory();
  const double grown = static_cast<double>(after.peak - before.resident);
  std::printf("%-24s %6.1f MB file: peak +%7.1f MB (%5.1f x the file), %s\n", name,
              static_cast<double>(bytes.size()) / 1e6, grown / 1e6,
              grown / static_cast<double>(bytes.size()), ok ? "loaded" : "refused");
}

} // namespace

int main(int argc, char** argv) {
  const std::size_t size = (argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 16) * 1'000'000;
  measure("one node, empty values", oneNodeOfEmptyValues(size));
  measure("six empty values a node", nodesOfSixEmptyValues(size));
  measure("bare nodes", bareNodes(size));
  measure("ordinary articles", ordinaryArticles(size));
  return 0;
}
