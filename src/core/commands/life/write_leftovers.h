#pragma once

#include <filesystem>

namespace ql {

// Removes the temporaries that a killed writer of ours left beside its
// targets in BaseDir, BaseDir + "notes" and BaseDir + "temp" (not below
// them). Only while this process holds the archive's lock, so that no
// other writer's temporary is taken for a leftover. Returns how many.
int RemoveWriteLeftovers(const std::filesystem::path& baseDir);

} // namespace ql
