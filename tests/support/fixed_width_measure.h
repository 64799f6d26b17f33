/*
 * Measures text without fonts, so that tests get the same widths on every machine.
 */
#pragma once

#include "core/ports/text_measure.h"
#include "core/text/cp1251.h"

#include <string>

namespace ql::test {

// Every character is 6 pixels wide.
class FixedWidthMeasure : public TextMeasure {
public:
  int width = 600;
  mutable int measured = 0; // texts measured
  int textWidth(const std::string& utf8) const override {
    ++measured;
    // Single-byte text counts characters: "Сеть" gives 4 * 6 = 24. Unconvertible text counts UTF-8
    // bytes.
    const auto bytes = text::fromUtf8(utf8);
    return 6 * static_cast<int>(bytes ? bytes->size() : utf8.size());
  }
  int progressTextWidth() const override { return width; }
};

} // namespace ql::test
