#pragma once

// The sort under TextOrderSteps: texts keyed by their leading bytes, put in
// order by radix, one list on one thread.
#include "core/catalogue/text_order.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ql::radix {

constexpr std::size_t kChunks = TextToOrder::kChunks;
constexpr std::size_t kChunkBytes = 8 * kChunks;

using Prefix = std::array<std::uint64_t, kChunks>;

// The array's own operator< goes through a generic lexicographic compare,
// three times slower, and splitting calls it a few times for each text.
inline bool prefixLess(const Prefix& a, const Prefix& b) {
  for (std::size_t c = 0; c + 1 < kChunks; ++c)
    if (a[c] != b[c])
      return a[c] < b[c];
  return a[kChunks - 1] < b[kChunks - 1];
}

// A text's bytes [offset, offset + kChunkBytes) of the pass, as keyOf
// gives them, and the text.
struct Keyed {
  Prefix keys;
  const TextToOrder* text;
};

// Sorts by the most significant byte first: each pass splits a range by
// one byte of the keys, stably, and goes on inside each part, so a text
// is moved about as often as bytes are needed to tell it from the others.
// The keys travel with the items: a pass reads no text until kChunkBytes
// bytes tie.
class TextRadix {
public:
  // Room for lists of up to `most` items.
  TextRadix(bool ascending, std::size_t most);

  Prefix keysOf(const Prefix& leading) const {
    Prefix keys;
    for (std::size_t c = 0; c < kChunks; ++c)
      keys[c] = keyOf(leading[c]);
    return keys;
  }

  Keyed leadingOf(const TextToOrder& text) const { return {keysOf(text.leading), &text}; }

  // Items keyed by leadingOf.
  void sortLeading(Keyed* items, std::size_t count) { split(items, count, 0, 7, 0); }

private:
  // Without a branch, so that keying a text is a few plain instructions.
  std::uint64_t keyOf(std::uint64_t chunk) const { return chunk ^ flip_; }
  static std::string_view textOf(const Keyed& item) { return item.text->text(); }

  // Items that share their first `offset` bytes, keyed from there.
  void sort(Keyed* items, std::size_t count, std::size_t offset);
  bool wholeLess(const Keyed& a, const Keyed& b) const;
  // Keys from `chunk` on that differ decide; equal ones leave it to the
  // whole texts.
  bool less(const Keyed& a, const Keyed& b, std::size_t chunk) const;
  void insertionSort(Keyed* items, std::size_t count, std::size_t chunk) const;
  // The items agree on the keys before `chunk` and on that one's bytes
  // above `byte` (7 is the highest).
  void split(Keyed* items, std::size_t count, std::size_t chunk, int byte, std::size_t offset);

  bool ascending_;
  std::uint64_t flip_; // all ones for a descending order
  std::unique_ptr<Keyed[]> scratch_;
};

} // namespace ql::radix
