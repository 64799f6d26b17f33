#pragma once

#include "core/files/base_path.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ql::search {

// The article file of a stored name, open for reading. Names resolve as
// everywhere in the archive (files::BaseFolder): back slashes, letter case,
// nothing outside the archive folder. Not open when there is no such
// regular file or it cannot be opened.
class ArticleFile {
public:
  ArticleFile(const files::BaseFolder& base, std::string_view storedName);
  ~ArticleFile();
  ArticleFile(const ArticleFile&) = delete;
  ArticleFile& operator=(const ArticleFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // Reads on into `out` until it holds `limit` bytes or the file ends.
  // False on a read error.
  bool readUpTo(std::string& out, std::size_t limit);
  // True once a read found the end of the file.
  bool ended() const { return ended_; }

private:
  // Keeps `fd` when it is an open regular file.
  bool take(int fd);

  int fd_ = -1;
  std::size_t expected_ = 0; // bytes the size at opening leaves to read
  bool ended_ = false;
};

// Reads the whole article file of a stored name into `out`, reusing its
// storage. False when the file is not open or cannot be read.
bool ReadArticleFile(const std::filesystem::path& baseDir, std::string_view storedName,
                     std::string& out);

} // namespace ql::search
