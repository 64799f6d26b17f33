#pragma once

#include <filesystem>

namespace ql {

// The folder of the running program's executable.
std::filesystem::path ProgramFolder();

} // namespace ql
