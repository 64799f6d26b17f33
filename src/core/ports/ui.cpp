/*
 * Fills one value into a message pattern by plain text search, not by printf, so the other
 * characters of the pattern pass through as they are.
 */
#include "core/ports/ui.h"

#include <string_view>

namespace ql {
namespace {

std::string replaceFirst(std::string_view pattern, std::string_view placeholder,
                         const std::string& value) {
  std::string out(pattern);
  const auto pos = out.find(placeholder);
  // A pattern without the placeholder comes back unchanged; later placeholders stay in the text.
  if (pos != std::string::npos)
    out.replace(pos, placeholder.size(), value);
  return out;
}

} // namespace

std::string formatMessage(const char* pattern, const std::string& argument) {
  return replaceFirst(pattern, "%s", argument);
}

std::string formatMessage(const char* pattern, long long argument) {
  return replaceFirst(pattern, "%d", std::to_string(argument));
}

} // namespace ql
