#pragma once

#include <random>
#include <string>

namespace ql::test {

// `length` characters drawn from `alphabet`; a small alphabet makes hits,
// near misses and line ends frequent.
inline std::string RandomText(std::mt19937& random, const std::string& alphabet,
                              std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i)
    text += alphabet[random() % alphabet.size()];
  return text;
}

} // namespace ql::test
