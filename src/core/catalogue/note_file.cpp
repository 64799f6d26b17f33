/*
 * Derives names of notes from locations by text alone, without looking at the disk. NoteStemOf
 * isolates the file name and cuts its extension, NoteName adds the new one, and NoteFileName puts
 * the result under the notes folder.
 */
#include "core/catalogue/note_file.h"

#include "core/text/cp1251.h"
#include "core/text/title_key.h"

namespace ql {
namespace {

constexpr std::string_view kNameSeparators = "\\/:";

// A look into kNameSeparators without a search per letter.
bool isNameSeparator(char c) {
  static_assert(kNameSeparators.size() == 3);
  return c == kNameSeparators[0] || c == kNameSeparators[1] || c == kNameSeparators[2];
}

} // namespace

std::string ReplaceExtension(std::string_view path, std::string_view extension) {
  std::string out(text::trimmed(path));
  const auto nameStart = out.find_last_of(kNameSeparators);
  const auto dot = out.rfind('.');
  // A dot before the last separator belongs to a folder, so "a.b/c" is returned as it is.
  if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart))
    return out;
  out.resize(dot + 1);
  out += extension;
  return out;
}

NoteStem NoteStemOf(std::string_view location) {
  // One backward pass: this runs for every article when notes are removed.
  std::size_t start = location.size();
  while (start > 0 && !isNameSeparator(location[start - 1]))
    --start;
  const std::string_view name = text::trimmed(location.substr(start));
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos)
    return {name, false};
  // The stem is a view into `location`, which must outlive it; "x/a.b.htm" gives "a.b".
  return {name.substr(0, dot), true};
}

std::string NoteName(std::string_view location) {
  const NoteStem stem = NoteStemOf(location);
  // A name without a dot gets no extension: "x/readme" gives "readme", while "x/a.htm" gives
  // "a.txt".
  return std::string(stem.stem) + (stem.hasExtension ? ".txt" : "");
}

std::filesystem::path NoteFileName(const std::filesystem::path& baseDir,
                                   std::string_view location) {
  return baseDir / "notes" / text::toUtf8(NoteName(location));
}

} // namespace ql
