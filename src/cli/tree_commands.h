#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace ql::cli {

// Each returns the program's exit code: 0 done, 1 the work failed;
// ImportList also 3 (kArchiveBusy) when a window holds the archive.
int DumpTree(const std::filesystem::path& file, bool json, std::ostream& out, std::ostream& err);
int CheckTree(const std::filesystem::path& file, std::ostream& err);
int ImportList(const std::filesystem::path& baseDir, std::ostream& out, std::ostream& err);

} // namespace ql::cli
