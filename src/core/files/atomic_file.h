#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ql::files {

// A file of the program could not be written; the message is UTF-8.
class FileWriteError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Writes `bytes` to a temporary file beside `target`, flushes it to disk and
// renames it into place, so a crash or a full disk leaves the old file
// whole. A read-only target is replaced, as the program's own files may come
// from a CD. Throws FileWriteError.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace ql::files
