#pragma once

// The sort under TextOrderSteps: texts keyed by their leading bytes, put in
// order by radix, one list on one thread.
#include "core/catalogue/text_order.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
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

// Sorts by the most significant byte first: each pass splits a range by
// one byte of the keys, stably, and goes on inside each part, so a text
// is moved about as often as bytes are needed to tell it from the others.
// What moves is one chunk of a text's key and its place in the list, 16
// bytes: the other chunks are read from the text's leading numbers when a
// range needs them, and no text's bytes until kChunkBytes bytes tie.
class TextRadix {
public:
  // Room for lists of up to `most` texts.
  TextRadix(bool ascending, std::size_t most);

  Prefix keysOf(const Prefix& leading) const {
    Prefix keys;
    for (std::size_t c = 0; c < kChunks; ++c)
      keys[c] = keyOf(leading[c]);
    return keys;
  }

  // nodes[i] is the i-th of `texts` in order.
  void order(std::span<const TextToOrder* const> texts, OrderedNode* nodes);

private:
  // A chunk of a text's key at the pass's offset, and the text's place.
  struct Item {
    std::uint64_t key;
    std::uint32_t index;
  };

  // Without a branch, so that keying a text is a few plain instructions.
  std::uint64_t keyOf(std::uint64_t chunk) const { return chunk ^ flip_; }
  // Chunk `chunk` of the key of the text at `index`, from byte `offset`.
  std::uint64_t keyAt(std::uint32_t index, std::size_t chunk, std::size_t offset) const {
    const TextToOrder& text = *texts_[index];
    return keyOf(offset == 0 ? text.leading[chunk] : TextChunk(text.text(), offset + 8 * chunk));
  }

  // Items that share their first `offset` bytes, keyed by chunk 0 from there.
  void sort(Item* items, std::size_t count, std::size_t offset);
  bool wholeLess(const Item& a, const Item& b) const;
  // Keys from `chunk` on that differ decide; equal ones leave it to the
  // whole texts.
  bool less(const Item& a, const Item& b, std::size_t chunk, std::size_t offset) const;
  void insertionSort(Item* items, std::size_t count, std::size_t chunk, std::size_t offset) const;
  // The items agree on the keys before `chunk` and on that one's bytes
  // above `byte` (7 is the highest); each holds its key's chunk `chunk`.
  void split(Item* items, std::size_t count, std::size_t chunk, int byte, std::size_t offset);

  bool ascending_;
  std::uint64_t flip_; // all ones for a descending order
  const TextToOrder* const* texts_ = nullptr;
  std::unique_ptr<Item[]> items_;
  std::unique_ptr<Item[]> scratch_;
};

} // namespace ql::radix
