#pragma once

#include "core/catalogue/tree_list.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace ql {

// A tree in the file format, serialised once into one buffer, so that every
// file that takes it writes the same bytes.
class TreeBytes {
public:
  TreeBytes() = default;
  std::string_view view() const { return {data_.get(), size_}; }
  std::size_t size() const { return size_; }

  // Room for `count` more bytes, returned for writing; the buffer grows only
  // when the first guess of the size was short.
  char* extend(std::size_t count);

private:
  friend TreeBytes SerializeTreeBytes(const TreeList& tree, std::size_t expectedSize);
  explicit TreeBytes(std::size_t capacity);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The tree in the current format, nodes in display order. `expectedSize`
// sizes the buffer: the size of the file the tree was read from, or of its
// last serialisation; 0 when nothing is known.
TreeBytes SerializeTreeBytes(const TreeList& tree, std::size_t expectedSize);

} // namespace ql
