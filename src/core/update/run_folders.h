#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ql::update {

// The archive folder's folders as one run sees them: each read once, when
// first asked about, with what the run makes itself added. A name made by
// the run is found under the name it was made as, never by letter case.
// Answers only what the listings tell exactly; for anything else (a link
// or a file on the way, an entry of unknown kind) the caller asks the disk.
class RunFolders {
public:
  enum class Kind {
    Missing, // nothing there: the rest of the name as written
    File,    // a regular file that was there before the run
    Folder,
    Made, // a file the run fetches: whether it is there yet, the disk tells
  };
  struct Found {
    Kind kind;
    std::string relative; // below the archive folder, UTF-8, "/" between parts
  };

  // `realDir`: the archive folder's real path, without a trailing "/".
  RunFolders(std::filesystem::path dir, std::string realDir);

  // Where `name` (UTF-8, "/" between parts) lands, every folder on the way
  // inside the archive folder's real path; none when the listings cannot
  // tell, and for an empty, "." or ".." part.
  std::optional<Found> find(std::string_view name);

  // The run made these folders, or is fetching this file (`relative` as
  // `find` gave it).
  void madeFolders(std::string_view relative);
  void madeFile(std::string_view relative);

private:
  struct Entry {
    unsigned char type; // the listing's d_type
    bool made;
  };
  struct Listing {
    bool readable = false;
    std::unordered_map<std::string, Entry> entries;
    // Letter-case key to the entry pre-run; empty when two share it.
    std::unordered_map<std::string, std::string> cases;
  };

  Listing& listing(const std::string& relative);
  // The entry of `part`: the exact name, else the one of its letter case.
  const std::pair<const std::string, Entry>* lookup(Listing& folder, std::string_view part);

  std::filesystem::path dir_;
  std::string realDir_;
  std::unordered_map<std::string, Listing> folders_; // by relative path, "" the folder itself
};

} // namespace ql::update
