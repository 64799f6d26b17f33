#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ql::search {

// The project's address and site, as the page frame of the archive names
// them.
inline constexpr const char* kSiteUrl = "http://quillora.example.org";
inline constexpr const char* kProjectMailAddress = "quillora@example.org";

// The 24 texts whose lines belong to the page frame (Windows-1251); built
// once on first use.
const std::vector<std::string>& FrameMarkers();

// True when the line, lower-cased, contains one of the markers.
bool IsFrameLine(std::string_view line);

} // namespace ql::search
