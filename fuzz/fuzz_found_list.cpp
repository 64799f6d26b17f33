// quillora-cli search --in-found reads an earlier result list, a file any
// program may have written. A readable list, printed again the way the
// command prints its results, must read back as the same lines.
#include "core/search/found_list.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ql::fuzz::require;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ql::search::FoundList list = ql::search::ParseFoundList(bytes);
  require(list.ok() == (!list.missingTab && list.badTexts.empty()), "ok means no problem");
  std::size_t lines = 0;
  for (const auto& line : ql::text::splitLines(bytes))
    lines += line.empty() ? 0 : 1;
  if (list.ok())
    require(list.lines.size() == lines, "a readable list gives every non-empty line");
  else
    require(list.lines.size() < lines, "a faulty list stops before the faulty line");

  std::string printed;
  for (const auto& line : list.lines) {
    require(line.title.find('\t') == std::string::npos, "a title ends at the first TAB");
    printed += ql::text::toUtf8(line.title) + '\t' + ql::text::toUtf8(line.fileName) + '\n';
  }
  const ql::search::FoundList reread = ql::search::ParseFoundList(printed);
  require(reread.ok() && reread.lines == list.lines, "printed lines read back the same");
  return 0;
}
