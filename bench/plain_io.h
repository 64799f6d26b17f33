#pragma once

#include <filesystem>
#include <string>

namespace ql::bench {

// The reference operations the tree file code is compared with. All throw
// std::system_error.

// The whole file into memory with read(2).
std::string ReadPlain(const std::filesystem::path& path);

// Copies as cp does (copy_file_range, else a read/write loop) into a new
// file; with `sync` the copy is flushed to disk before closing.
void CopyPlain(const std::filesystem::path& from, const std::filesystem::path& to, bool sync);

// Runs the cp command itself and waits for it.
void RunCp(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace ql::bench
