/*
 * Maps names in the archive's code page to paths on disk. resolveInBase normalises the name, tries
 * it as written and only then walks it part by part, letting matchComponent find an entry that
 * differs in letter case. Either result passes through realPathInBase first, so an empty path
 * means the name was refused, while a returned path may still name nothing on disk.
 */
#include "files/base_path.h"

#include "text/cp1251.h"
#include "text/title_key.h"

#include <string>

namespace ql::files {
namespace {

// Letter-case key of a name on disk; names that Windows-1251 cannot hold
// only match exactly.
std::string caseKey(const std::string& utf8Name) {
  const auto bytes = text::fromUtf8(utf8Name);
  // The leading \x01 sets these raw UTF-8 keys apart from ordinary converted names.
  return bytes ? text::lowerCase(*bytes) : "\x01" + utf8Name;
}

std::filesystem::path matchComponent(const std::filesystem::path& folder,
                                     const std::string& component) {
  std::error_code error;
  const std::filesystem::path exact = folder / component;
  if (std::filesystem::exists(exact, error))
    return exact;
  const std::string wanted = caseKey(component);
  std::filesystem::path match;
  int matches = 0;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (caseKey(it->path().filename().string()) == wanted) {
      match = it->path();
      ++matches;
    }
  }
  // With no match or several, the name stays as written: if "Page.htm" and "PAGE.HTM" both exist,
  // "page.htm" counts two and neither is picked.
  return matches == 1 ? match : exact;
}

// Compares whole parts, so "a/../b" is caught and "a..b" is not. After the last part start becomes
// size + 1, which ends the loop.
bool climbsOut(const std::string& name) {
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos)
      end = name.size();
    if (name.compare(start, end - start, "..") == 0)
      return true;
    start = end + 1;
  }
  return false;
}

} // namespace

std::filesystem::path resolveInBase(const std::filesystem::path& baseDir,
                                    std::string_view storedName) {
  std::string name = text::toUtf8(storedName);
  for (char& c : name)
    if (c == '\\')
      c = '/';
  // Stored names come from lists and pages of outside origin: a leading
  // slash stays inside the archive, and no name climbs out of it.
  name.erase(0, name.find_first_not_of('/'));
  if (climbsOut(name))
    return {};
  std::error_code error;
  const std::filesystem::path exact = baseDir / name;
  if (std::filesystem::exists(exact, error))
    return realPathInBase(baseDir, exact) ? exact : std::filesystem::path();
  std::filesystem::path current = baseDir;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos)
      end = name.size();
    const std::string component = name.substr(start, end - start);
    if (!component.empty())
      current = matchComponent(current, component);
    start = end + 1;
  }
  return realPathInBase(baseDir, current) ? current : std::filesystem::path();
}

bool realPathInBase(const std::filesystem::path& baseDir, const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::weakly_canonical(baseDir, error);
  if (error)
    return false;
  const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
  if (error)
    return false;
  auto b = base.begin();
  auto r = real.begin();
  // Going element by element keeps /data/archive from counting as inside /data/arc, as a plain
  // text prefix would. A trailing slash on the base gives an empty last element, where the
  // comparison stops.
  for (; b != base.end() && !b->empty(); ++b, ++r)
    if (r == real.end() || *b != *r)
      return false;
  return true;
}

bool fileExistsInBase(const std::filesystem::path& baseDir, std::string_view storedName) {
  if (storedName.empty())
    return false;
  std::error_code error;
  return std::filesystem::is_regular_file(resolveInBase(baseDir, storedName), error);
}

} // namespace ql::files
