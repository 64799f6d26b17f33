#pragma once

#include "core/ports/ui.h"

#include <filesystem>
#include <string>

namespace ql {

// The name of the local socket that one running program holds: one per
// user and archive folder, so two archives can be open side by side.
std::string InstanceName(const std::string& userName, const std::filesystem::path& baseDir);

// A second start: tells the user, who then finds the running window raised.
void ReportRunningInstance(Ui& ui);

} // namespace ql
