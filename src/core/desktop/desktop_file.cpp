/*
 * Builds, reads and edits the text of desktop entries in memory; no file is touched. Values are
 * escaped on the way in and unescaped on the way out, so callers deal in plain strings. Reading
 * and editing both walk the text line by line and heed keys only inside the "[Desktop Entry]"
 * group. ExecArgument is a separate, inner layer of quoting: it has to be applied before the value
 * is escaped.
 */
#include "core/desktop/desktop_file.h"

namespace ql::desktop {
namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

std::string escapeValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\r')
      out += "\\r";
    else if (c == ' ' && i == 0)
      out += "\\s"; // a leading space would be trimmed by readers
    else
      out += c;
  }
  return out;
}

std::string unescapeValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
    case 's':
      out += ' ';
      break;
    case 'n':
      out += '\n';
      break;
    case 't':
      out += '\t';
      break;
    case 'r':
      out += '\r';
      break;
    // Covers the doubled backslash, and drops the backslash of an unknown escape: "\;" becomes
    // ";".
    default:
      out += value[i];
    }
  }
  return out;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos)
    return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

} // namespace

std::string DesktopEntryText(const DesktopKeys& keys) {
  std::string text = std::string(kGroup) + "\n";
  for (const auto& [key, value] : keys)
    text += key + "=" + escapeValue(value) + "\n";
  return text;
}

std::optional<std::string> DesktopEntryValue(std::string_view text, std::string_view key) {
  bool inGroup = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    const std::string_view line = trimmed(text.substr(start, end - start));
    start = end + 1;
    // Any other group header switches the search off, so a key of the same name in a later group
    // is not taken.
    if (line.starts_with('[')) {
      inGroup = line == kGroup;
      continue;
    }
    if (!inGroup || line.starts_with('#'))
      continue;
    const auto equals = line.find('=');
    // The whole text before "=" must match, so "Name[ru]" is not taken for "Name". The first match
    // wins.
    if (equals != std::string_view::npos && trimmed(line.substr(0, equals)) == key)
      return unescapeValue(trimmed(line.substr(equals + 1)));
  }
  return std::nullopt;
}

std::string WithDesktopValue(std::string_view text, std::string_view key, std::string_view value) {
  const std::string line = std::string(key) + "=" + escapeValue(value) + "\n";
  std::string out;
  bool inGroup = false;
  bool written = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view raw = text.substr(start, end - start);
    // The trimmed body serves the comparisons only; the raw line is what gets copied, so other
    // lines keep their spacing.
    const std::string_view body = trimmed(raw.substr(0, raw.find('\n')));
    start = end;
    if (body.starts_with('[')) {
      // The group ends without the key: the new line has to go in before the next header, or it
      // would belong to that group.
      if (inGroup && !written) {
        out += line;
        written = true;
      }
      inGroup = body == kGroup;
    } else if (inGroup && !written) {
      const auto equals = body.find('=');
      if (equals != std::string_view::npos && trimmed(body.substr(0, equals)) == key) {
        out += line;
        written = true;
        continue;
      }
    }
    out += raw;
    // A last line without a newline gets one, or a line appended below would run into it.
    if (!raw.ends_with('\n'))
      out += '\n';
  }
  // Here the group was the last one, or there was none and it is started now.
  if (!written)
    out += (inGroup ? "" : std::string(kGroup) + "\n") + line;
  return out;
}

std::string ExecArgument(std::string_view argument) {
  // An empty argument needs the quotes too, or it would vanish from the command line.
  const bool quote =
      argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
  std::string out = quote ? "\"" : "";
  for (const char c : argument) {
    // "%" starts a field code in Exec and is doubled with or without quotes: a$b% becomes
    // "a\$b%%", quotes included.
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
      out += '\\';
    out += c;
    if (c == '%')
      out += '%';
  }
  if (quote)
    out += '"';
  return out;
}

} // namespace ql::desktop
