#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace ql::publish {

// A publishing run had to stop; the message is UTF-8.
class PublishError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The site workspace below SiteRoot. Pages go to `site`, the update lists
// to `lists` (the site's "new/" folder), the article files with their
// pictures and archives to `base`, the part still to upload to `upload`;
// `uploaded` holds what the site already has and is only read.
struct Workspace {
  explicit Workspace(const std::filesystem::path& siteRoot);

  std::filesystem::path root;
  std::filesystem::path site;     // new/
  std::filesystem::path lists;    // new/new/
  std::filesystem::path base;     // new/base/
  std::filesystem::path upload;   // new/base_for_upl/
  std::filesystem::path uploaded; // new/base_old/
};

// The folders of base/ and of the upload copy that hold linked files.
inline constexpr const char* kImagesFolder = "images";
inline constexpr const char* kArchivesFolder = "archives";

// Throws PublishError when SiteRoot is not a folder, or when a folder the
// run deletes or writes in (new/, new/new/, new/base/, new/base_for_upl/
// and their linked-file folders) is a link or lies outside SiteRoot's real
// path: the run must never delete or write anything outside SiteRoot.
void CheckWorkspaceInside(const Workspace& workspace);

// True when the archive folder and new/ are one folder or one lies inside
// the other: what the run writes could then be what it reads.
bool WorkspaceOverlaps(const Workspace& workspace, const std::filesystem::path& baseDir);

// Creates `folder` when it is missing; throws PublishError with the
// system's reason when that fails.
void CreateWorkspaceFolder(const std::filesystem::path& folder);

// Writes both update lists into new/new/ and new/base/ (CR LF after every
// line, the lines' own bytes). Throws files::FileWriteError.
void WriteUpdateLists(const Workspace& workspace, const std::vector<std::string>& newArticles,
                      const std::vector<std::string>& linkedFiles);

} // namespace ql::publish
