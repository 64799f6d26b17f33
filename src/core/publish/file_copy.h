#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

namespace ql::publish {

// Copies the bytes of `from` into `to`, created or emptied, with the
// source's permission bits: the kernel copies (copy_file_range) where it
// can, read and write do the rest.
void CopyFileBytes(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::error_code& error);

struct FileCopy {
  std::filesystem::path from;
  std::filesystem::path to;
};

// The copies on a few threads: creating files is the kernel's work, and it
// makes progress on several at once. Returns the index of the first copy in
// order that failed (copies.size() when none did) and its error.
std::size_t CopyFilesInParallel(const std::vector<FileCopy>& copies, std::error_code& error);

} // namespace ql::publish
