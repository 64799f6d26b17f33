#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql::pages {

inline constexpr const char* kTemplateName = "_template_.html";

// The template's line that marks where a page's body goes (Windows-1251).
const std::string& BodyMarker();

// PageTemplate split at the body marker: the lines before it, and the
// marker with every line after it. Without a marker the tail is empty.
struct PageTemplate {
  std::vector<std::string> head;
  std::vector<std::string> tail;
};
PageTemplate SplitTemplate(std::vector<std::string> lines);

// BaseDir + "_template_.html" read as lines and split; none when the file
// does not exist or cannot be read.
std::optional<PageTemplate> ReadPageTemplate(const std::filesystem::path& baseDir);

// Fills the head part: the bold heading after "<!-- begin -->", the heading
// in the title, the keyword list of `keyTitle` in the title picture's text
// and in the keywords meta line. Each step edits the first line that fits;
// a step without its line is skipped. The heading is plain text and is
// written escaped.
void FillPageHeader(std::vector<std::string>& lines, std::string_view heading,
                    std::string_view keyTitle);

// A generated page ready to be written: its file name and its bytes, each
// line followed by CR LF.
struct PageText {
  std::string file;
  std::string text;
};

// Writes the page through the atomic writer into
// `folder` when that is not empty after trimming, else into BaseDir, and
// returns the path written. Throws files::FileWriteError.
std::filesystem::path WriteGeneratedPage(const PageText& page, const std::filesystem::path& baseDir,
                                         const std::filesystem::path& folder);

} // namespace ql::pages
