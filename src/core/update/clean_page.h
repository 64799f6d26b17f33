#pragma once

#include <string>
#include <vector>

namespace ql::update {

// Cuts what follows the last "</html>" line and the site's two counter
// blocks ("begin of Rambler": 4 lines, "begin of Top100 logo": 42 lines,
// or as many as there are).
std::vector<std::string> CleanPageLines(std::vector<std::string> lines);

} // namespace ql::update
