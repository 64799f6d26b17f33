// css.css comes with the archive and may be edited by hand. The size read
// from it is all digits of its first line with one (or of the second), and
// a change touches only the font-size lines.
#include "core/commands/viewer/font_size.h"
#include "core/files/atomic_file.h"
#include "core/state/main_state.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"
#include "fuzz_check.h"
#include "fuzz_fakes.h"
#include "fuzz_folder.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>

namespace {

bool hasDigit(const std::string& line) {
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ql::fuzz::require;
  static const ql::fuzz::ScratchFolder folder;
  const std::string_view bytes = ql::fuzz::asText(data, size);
  const std::vector<std::string> lines = ql::text::splitLines(bytes);
  const int fontSize = ql::ArticleFontSize(lines);
  const bool readable = lines.size() >= 2 && (hasDigit(lines[0]) || hasDigit(lines[1]));
  require(readable ? fontSize >= 0 : fontSize == -1, "a size exactly when a line has digits");

  ql::MainState state;
  state.baseDir = folder.path();
  ql::fuzz::writeFile(folder.path() / "css.css", bytes);
  ql::fuzz::NullBrowser browser;
  require(ql::ChangeArticleFontSize(state, browser, (size & 1) != 0), "an existing sheet changes");
  require(browser.refreshes == 1, "the page is reloaded once");
  const auto written = ql::files::readWholeFile(folder.path() / "css.css");
  require(written.has_value(), "the sheet is still there");
  const std::vector<std::string> after = ql::text::splitLines(*written);
  require(after.size() == lines.size(), "a change keeps the lines");
  for (std::size_t i = 0; i < lines.size(); ++i)
    require(after[i] == lines[i] ||
                ql::text::lowerCase(lines[i]).find("font-size") != std::string::npos,
            "only font-size lines change");
  return 0;
}
