#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ql {

// The path trimmed, with the text after the last "." of its file-name part
// replaced by `extension`; unchanged when that part has no ".".
std::string ReplaceExtension(std::string_view path, std::string_view extension);

// The note's file name (archive code page) of a location.
std::string NoteName(std::string_view location);

// What decides a location's note without building its name: the file-name
// part trimmed and cut before its last ".", and whether it had one.
struct NoteStem {
  std::string_view stem;
  bool hasExtension = false;
  bool operator==(const NoteStem&) const = default;
};
NoteStem NoteStemOf(std::string_view location);

// BaseDir/notes/<file-name part of the location>.txt; the location is in the
// archive's code page and may use "\", "/" or ":" before the file name.
std::filesystem::path NoteFileName(const std::filesystem::path& baseDir, std::string_view location);

} // namespace ql
