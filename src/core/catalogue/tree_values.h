#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace ql {

// A node's values packed as the current tree file stores them: for each, a
// 4-byte little-endian length, then the text.
inline std::uint32_t PackedLength(const char* at) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(at);
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline void PackLength(char* at, std::uint32_t length) {
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
}

// The values of one node, walked in order.
class TreeValues {
public:
  class iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    iterator() = default;
    iterator(const char* at, std::int32_t left) : at_(at), left_(left) {}
    std::string_view operator*() const { return {at_ + 4, PackedLength(at_)}; }
    iterator& operator++() {
      at_ += 4 + PackedLength(at_);
      --left_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return left_ == other.left_; }

  private:
    const char* at_ = nullptr;
    std::int32_t left_ = 0;
  };

  // Unset, for arrays filled later.
  TreeValues() = default;
  TreeValues(const char* packed, std::int32_t count) : packed_(packed), count_(count) {}
  iterator begin() const { return {packed_, count_}; }
  iterator end() const { return {nullptr, 0}; }
  std::size_t size() const { return static_cast<std::size_t>(count_); }
  // Where the node keeps them.
  const char* data() const { return packed_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t index) const {
    return *std::next(begin(), static_cast<std::ptrdiff_t>(index));
  }
  // The packed bytes themselves, which are the values' part of a node's
  // record in the tree file.
  std::string_view packed() const {
    const char* at = packed_;
    for (std::int32_t left = count_; left > 0; --left)
      at += 4 + PackedLength(at);
    return {packed_, static_cast<std::size_t>(at - packed_)};
  }

private:
  const char* packed_;
  std::int32_t count_;
};

} // namespace ql
