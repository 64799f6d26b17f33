#include "search/article_file.h"

#include "files/base_path.h"
#include "text/cp1251.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ql::search {
namespace {

enum class Read { Done, Missing, Failed };

// One open, one fstat and as few reads as the size needs: a search reads
// thousands of small files, so the per-file cost is what counts.
Read readFile(const char* path, std::string& out) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? Read::Missing : Read::Failed;
  struct stat info {};
  Read result = Read::Done;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result = Read::Failed;
  } else {
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t have = 0;
    for (;;) {
      if (have == out.size())
        out.resize(out.size() + 4096); // the file may have grown meanwhile
      const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0) {
        result = Read::Failed;
        break;
      }
      if (n == 0)
        break;
      have += static_cast<std::size_t>(n);
    }
    out.resize(have);
  }
  ::close(fd);
  return result;
}

} // namespace

bool ReadArticleFile(const std::filesystem::path& baseDir, std::string_view storedName,
                     std::string& out) {
  // The common case, an exact name, costs one open; anything else goes
  // the shared way.
  std::string name = text::toUtf8(storedName);
  for (char& c : name)
    if (c == '\\')
      c = '/';
  if (!name.empty() && name.front() != '/' && name.find("..") == std::string::npos) {
    const std::filesystem::path path = baseDir / name;
    const Read exact = readFile(path.c_str(), out);
    if (exact != Read::Missing)
      return exact == Read::Done && files::realPathInBase(baseDir, path);
  }
  const std::filesystem::path resolved = files::resolveInBase(baseDir, storedName);
  return !resolved.empty() && readFile(resolved.c_str(), out) == Read::Done;
}

} // namespace ql::search
