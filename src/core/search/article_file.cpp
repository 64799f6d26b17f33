#include "core/search/article_file.h"

#include "core/text/cp1251.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace ql::search {

// One open, one fstat and as few reads as the size needs: a search reads
// thousands of small files, so the per-file cost is what counts.
ArticleFile::ArticleFile(const files::BaseFolder& base, std::string_view storedName) {
  // The common case, an exact name, costs one open; anything else goes
  // the shared way.
  std::string name = text::toUtf8(storedName);
  for (char& c : name)
    if (c == '\\')
      c = '/';
  if (!name.empty() && name.front() != '/' && name.find("..") == std::string::npos) {
    if (take(base.openInside(name)) || (errno != ENOENT && errno != ENOTDIR))
      return;
  }
  const std::filesystem::path resolved = base.resolve(storedName);
  if (!resolved.empty())
    take(::open(resolved.c_str(), O_RDONLY | O_CLOEXEC));
}

ArticleFile::~ArticleFile() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool ArticleFile::take(int fd) {
  fd_ = fd;
  if (fd_ < 0)
    return false;
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    errno = EISDIR; // there, but not an article
    return false;
  }
  expected_ = static_cast<std::size_t>(info.st_size);
  return true;
}

bool ArticleFile::readUpTo(std::string& out, std::size_t limit) {
  std::size_t have = out.size();
  while (!ended_ && have < limit) {
    if (have == out.size()) // the file may have grown meanwhile
      out.resize(std::min(limit, have + (expected_ > 0 ? expected_ : 4096)));
    const ssize_t n = ::read(fd_, out.data() + have, out.size() - have);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      out.resize(have);
      return false;
    }
    ended_ = n == 0;
    have += static_cast<std::size_t>(n);
    expected_ -= std::min(expected_, static_cast<std::size_t>(n));
  }
  out.resize(have);
  return true;
}

bool ReadArticleFile(const std::filesystem::path& baseDir, std::string_view storedName,
                     std::string& out) {
  ArticleFile file(files::BaseFolder(baseDir), storedName);
  out.clear();
  return file.isOpen() && file.readUpTo(out, std::numeric_limits<std::size_t>::max());
}

} // namespace ql::search
