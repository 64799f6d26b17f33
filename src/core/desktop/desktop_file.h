#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ql::desktop {

// A desktop entry (the freedesktop.org .desktop format), UTF-8.
using DesktopKeys = std::vector<std::pair<std::string, std::string>>;

// "[Desktop Entry]" and the keys in the given order; values are escaped as
// the format's strings are (\s, \n, \t, \r, \\).
std::string DesktopEntryText(const DesktopKeys& keys);

// The value of `key` in the "[Desktop Entry]" group, unescaped; nothing
// when the group or the key is missing.
std::optional<std::string> DesktopEntryValue(std::string_view text, std::string_view key);

// `text` with the value of `key` in the "[Desktop Entry]" group replaced,
// or added at the group's end when the key is missing.
std::string WithDesktopValue(std::string_view text, std::string_view key, std::string_view value);

// One argument of an Exec line: quoted when it holds a reserved character,
// "%" doubled. The result still takes the string escaping of
// DesktopEntryText.
std::string ExecArgument(std::string_view argument);

} // namespace ql::desktop
