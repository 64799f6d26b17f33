#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ql {

// A location is the text handed to the browser, in the archive's code
// page: a local path (BaseDir + file name), "about:blank" or a web address.
inline constexpr std::string_view kBlankPage = "about:blank";
inline constexpr const char* kTempPageName = "_temp_.html";

// Begins with "http", "www" or "res" (letter case counts).
bool IsWebLocation(std::string_view location);

// The text after the last "\" or ":"; a local path on this system also
// ends its folders with "/", a web address keeps them so that a site page
// never passes for an archive file.
std::string FileNamePart(std::string_view location);

// BaseDir as location text, ending with "/".
std::string BaseLocation(const std::filesystem::path& baseDir);
std::string ArticleLocation(const std::filesystem::path& baseDir, std::string_view fileName);
std::string TempPageLocation(const std::filesystem::path& baseDir);

// Trimmed and ignoring letter case; "\" and "/" count the same, as stored
// file names may come from Windows.
bool SameLocation(std::string_view a, std::string_view b);

} // namespace ql
