#pragma once

#include "core/files/base_path.h"
#include "core/files/folder_listing.h"
#include "core/update/run_folders.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ql::update {

// A name from an update list that may be fetched: a plain relative path
// (either separator) without a drive, a leading separator, a ".." part, an
// empty last part or a control character.
bool IsPlainRelativeName(std::string_view name);

// The archive folder as the update sees it: where a listed name lands on
// disk, and whether it stays inside. A run looks up every file of both
// lists, so folders are read once (for the letter case of names as well)
// and what the run makes is added as it goes: a file made during the run is
// found under the name it was fetched as. The run is the archive's only
// writer meanwhile (it holds the archive's lock).
class UpdateFolder {
public:
  explicit UpdateFolder(std::filesystem::path baseDir);

  const std::filesystem::path& dir() const { return base_.dir(); }

  // The path on disk of a plain relative name: "\" read as "/", an existing
  // name that differs only in letter case taken as stored names are. Empty
  // when the name may not be used.
  std::filesystem::path pathOf(std::string_view name) const;

  // False when a folder or file on the way to the name is a link that leads
  // outside the archive folder's real path, or nowhere.
  bool staysInside(std::string_view name) const;

  // True when the name is an existing regular file inside the folder.
  bool holdsFile(std::string_view name) const;

  // Creates the missing folders on the way to the name, inside the archive
  // folder only; false when that fails or would leave it.
  bool makeFoldersFor(std::string_view name) const;

  // The name is being fetched: from now on the disk tells whether it is
  // there.
  void fetching(std::string_view name) const;

private:
  std::optional<RunFolders::Found> listed(std::string_view name) const;
  std::filesystem::path pathOnDisk(std::string_view name) const;
  bool staysInsideOnDisk(std::string_view name) const;

  files::BaseFolder base_;
  std::string realDir_;
  mutable files::FolderListings listings_;
  mutable RunFolders folders_;
};

} // namespace ql::update
