#pragma once

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>

namespace ql::files {

class FolderListings;

// An archive folder, as the file names stored in it are resolved. Without
// listings to keep, its use is thread-safe.
class BaseFolder {
public:
  explicit BaseFolder(std::filesystem::path dir);
  ~BaseFolder();
  BaseFolder(const BaseFolder&) = delete;
  BaseFolder& operator=(const BaseFolder&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

  // The rule for every stored name: what `path` names counts only when its
  // real path, every link followed, lies inside the archive folder's real
  // path. A link that leads out, or nowhere, counts as missing.
  bool holds(const std::filesystem::path& path) const;

  // Opens `relative`, a path below the folder without "..", with the open(2)
  // flags (for reading unless told) under the rule above: -1 with errno
  // ENOENT when what is there breaks it, as for a missing file.
  int openInside(const std::filesystem::path& relative, int flags = O_RDONLY | O_CLOEXEC) const;

  // The path on disk of a file name stored in the archive (Windows-1251,
  // possibly with back slashes and another letter case, as written on
  // Windows). When the exact name does not exist, a unique entry that
  // differs only in letter case is taken, folder by folder. A leading slash
  // counts from the archive folder. Empty for a name with a ".." part and
  // for what breaks the rule above; a name with nothing on disk gives the
  // path it would have. `listings` keeps the folders read, for many names.
  std::filesystem::path resolve(std::string_view storedName,
                                FolderListings* listings = nullptr) const;

  // True when the stored name resolves to an existing regular file.
  bool holdsFile(std::string_view storedName, FolderListings* listings = nullptr) const;

  // The path on disk of the regular file a stored name resolves to, as
  // holdsFile judges it; empty when there is none. An exact name costs one
  // open and one stat, for the thousands of names of a run.
  std::filesystem::path filePath(std::string_view storedName) const;

private:
  bool holdsRealPath(std::string realPath) const;
  bool holdsOpenFile(int fd, const std::filesystem::path& path) const;

  std::filesystem::path dir_;
  std::string realDir_; // empty when the folder cannot be resolved
  int dirFd_;           // the folder, for opening beneath it
};

// BaseFolder(baseDir).resolve(storedName), for a single name.
std::filesystem::path resolveInBase(const std::filesystem::path& baseDir,
                                    std::string_view storedName);

// BaseFolder(baseDir).holdsFile(storedName), for a single name.
bool fileExistsInBase(const std::filesystem::path& baseDir, std::string_view storedName);

} // namespace ql::files
