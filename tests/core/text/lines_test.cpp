/*
 * Pins how text is cut into lines and put together again: a table of inputs runs through
 * splitLines, and joinLinesCrLf is checked by itself and then as a round trip.
 */
#include "core/text/lines.h"

#include <gtest/gtest.h>

namespace ql::text {
namespace {

using Lines = std::vector<std::string>;

TEST(Lines, SplitsAtEveryLineEnd) {
  struct Case {
    std::string input;
    Lines expected;
  };
  // "\n\r" is two ends with an empty line between, while "\r\n" is one. The length 3 keeps the NUL
  // in the input, which would otherwise stop at "a".
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {std::string("a\0b", 3), {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\tx\t", {"\tx\t"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(splitLines(c.input), c.expected) << c.input;
}

TEST(Lines, WritesCrLfAfterEachLine) {
  EXPECT_EQ(joinLinesCrLf({}), "");
  EXPECT_EQ(joinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(splitLines(joinLinesCrLf({"x", "y"})), (Lines{"x", "y"}));
}

} // namespace
} // namespace ql::text
