/*
 * Keeps sections of key and value strings in memory and converts them to and from ini text. load
 * reads the whole file and parses it; save serializes everything and replaces the file atomically,
 * so comments and unrecognised lines of a loaded file are not written back. Values are escaped on
 * the way out and unescaped on the way in, which keeps each on one line.
 */
#include "core/files/ini_file.h"

#include "core/files/atomic_file.h"

#include <charconv>

namespace ql {
namespace {

// The backslash is doubled too, so that a backslash followed by the letter n in a value is not
// read back as a line break.
std::string escape(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

std::string unescape(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A lone backslash at the end has nothing to escape and is kept.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    // An unknown escape loses its backslash: "\t" in the file gives "t".
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

// Accepts files with Windows line ends. A carriage return belonging to a value is not lost, as
// escape wrote it as "\r".
std::string stripCr(std::string line) {
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line;
}

} // namespace

std::optional<std::string> IniFile::get(const std::string& section, const std::string& key) const {
  const auto s = sections_.find(section);
  if (s == sections_.end())
    return std::nullopt;
  const auto k = s->second.find(key);
  if (k == s->second.end())
    return std::nullopt;
  return k->second;
}

std::string IniFile::value(const std::string& section, const std::string& key,
                           const std::string& fallback) const {
  return get(section, key).value_or(fallback);
}

int IniFile::intValue(const std::string& section, const std::string& key, int fallback) const {
  const auto text = get(section, key);
  if (!text)
    return fallback;
  int number = 0;
  const auto* end = text->data() + text->size();
  const auto result = std::from_chars(text->data(), end, number);
  // The whole text must be a number that fits an int: "12" gives 12, while "12a", " 12", an empty
  // value and an overflow give the fallback.
  return result.ec == std::errc() && result.ptr == end && !text->empty() ? number : fallback;
}

void IniFile::set(const std::string& section, const std::string& key, std::string value) {
  sections_[section][key] = std::move(value);
}

void IniFile::setInt(const std::string& section, const std::string& key, int value) {
  set(section, key, std::to_string(value));
}

// The maps are sorted, so equal contents give equal bytes whatever the order of the set calls.
std::string IniFile::serialize() const {
  std::string out;
  for (const auto& [name, section] : sections_) {
    out += "[" + name + "]\n";
    for (const auto& [key, value] : section)
      out += key + "=" + escape(value) + "\n";
    out += "\n";
  }
  return out;
}

// Keys before the first header go to the section with the empty name. A repeated section is
// merged, and a repeated key keeps its last value.
IniFile IniFile::parse(const std::string& bytes) {
  IniFile ini;
  std::string section;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos)
      end = bytes.size();
    const std::string line = stripCr(bytes.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == ';')
      continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    // The first "=" divides: "a=b=c" is key "a" with value "b=c". Spaces are kept on both sides,
    // and a line without "=" is dropped.
    const auto equals = line.find('=');
    if (equals != std::string::npos)
      ini.sections_[section][line.substr(0, equals)] = unescape(line.substr(equals + 1));
  }
  return ini;
}

std::optional<IniFile> IniFile::load(const std::filesystem::path& path) {
  const auto bytes = files::readWholeFile(path);
  if (!bytes)
    return std::nullopt;
  return parse(*bytes);
}

void IniFile::save(const std::filesystem::path& path) const {
  files::writeFileAtomically(path, serialize());
}

} // namespace ql
