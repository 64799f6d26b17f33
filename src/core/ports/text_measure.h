#pragma once

#include <string>

namespace ql {

// Text widths in the font of the dialogs, so that the core can shorten a
// text to what a label shows.
class TextMeasure {
public:
  virtual ~TextMeasure() = default;
  // Width in pixels of a UTF-8 text.
  virtual int textWidth(const std::string& utf8) const = 0;
  // Width in pixels of lbText, the detail line of the progress window.
  virtual int progressTextWidth() const = 0;
};

// Runs with no window (the command line, benchmarks): every text fits.
class WindowlessMeasure : public TextMeasure {
public:
  int textWidth(const std::string&) const override { return 0; }
  int progressTextWidth() const override { return 0; }
};

} // namespace ql
