/*
 * Replaces a file as a whole and reads one as a whole. A write fills a hidden temporary in the
 * target's own folder, sets its mode, flushes and closes it, and only then renames it over the
 * target, so the name never leads to half-written bytes. Failures up to and including the rename
 * remove the temporary and throw FileWriteError.
 */
#include "core/files/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ql::files {
namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw FileWriteError(what + " «" + path.string() + "»: " + std::strerror(error));
}

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      fail("Ошибка записи файла", path, errno);
    }
    // write(2) may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

} // namespace

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  const std::filesystem::path folder = target.parent_path();
  // Beside the target because rename cannot cross file systems; mkstemp then overwrites the six
  // X's in this string, which becomes the real name.
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0)
    fail("Не удаётся создать файл", target, errno);
  const std::filesystem::path temporary = pattern;

  // mkstemp creates the file with mode 0600, so the mode is set by hand: 0644 for a new file, the
  // old one's plus owner write otherwise (0444 becomes 0644).
  mode_t mode = 0644;
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0)
    mode = (existing.st_mode & 07777) | S_IWUSR;
  try {
    writeAll(fd, bytes, target);
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
      fail("Ошибка записи файла", target, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    // Saved first, as unlink may change errno.
    const int error = errno;
    ::unlink(temporary.c_str());
    fail("Ошибка записи файла", target, error);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail("Не удаётся заменить файл", target, error);
  }
  syncFolder(folder);
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::string bytes;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), size);
    // Cut to what was really read, in case the file shrank after its size was taken.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad())
    return std::nullopt;
  return bytes;
}

} // namespace ql::files
