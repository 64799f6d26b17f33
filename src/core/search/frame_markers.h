#pragma once

#include "core/ports/installation.h"

#include <string>
#include <string_view>
#include <vector>

namespace ql::search {

// The 24 texts whose lines belong to the page frame (Windows-1251); built
// once on first use.
const std::vector<std::string>& FrameMarkers();

// True when the line, lower-cased, contains one of the markers.
bool IsFrameLine(std::string_view line);

} // namespace ql::search
