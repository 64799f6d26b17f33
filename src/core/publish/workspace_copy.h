#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ql::files {
class BaseFolder;
}

namespace ql::publish {

struct Workspace;

// A file the copy met twice and so renamed to its marked name: the last
// part of its path with a leading "_" (images/x.gif became images/_x.gif).
// Paths relative to new/base/, "/" between folders.
struct MarkedFile {
  std::filesystem::path marked;
  std::filesystem::path plain;
};

struct WorkspaceCopy {
  int articles = 0; // files copied
  int linked = 0;
  std::vector<MarkedFile> marked;
};

// Steps 7 and 8: the article files of the NewArticlesList lines, then the
// linked files of the LinkedFilesList lines, into new/base/. A file met a
// second time gets its marked name, later meetings change nothing. Names
// missing from the archive, or that could lead outside it, are passed over.
// The names are settled first and the files then copied on a few threads;
// where the workspace and the archive share folders, or new/base/ holds what
// a run does not leave there, each meeting asks the file system in turn.
// Throws PublishError when a file cannot be copied.
void CopyIntoWorkspace(const files::BaseFolder& base, const Workspace& workspace,
                       const std::vector<std::string>& newArticles,
                       const std::vector<std::string>& linkedFiles, WorkspaceCopy& copy);

// Gives the marked files of the upload copy their plain names back (when
// no file holds that name there), so that the site serves every file under
// the name the update lists give it.
void RestorePlainNames(const std::filesystem::path& upload, const std::vector<MarkedFile>& marked);

// The name a file of new/base/ has in the upload copy after
// RestorePlainNames.
std::filesystem::path UploadName(const std::filesystem::path& inBase,
                                 const std::vector<MarkedFile>& marked);

} // namespace ql::publish
