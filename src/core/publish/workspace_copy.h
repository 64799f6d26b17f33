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

// The article files of the NewArticlesList lines into new/base/: a file met
// a second time gets its marked name, later meetings change nothing. Names
// missing from the archive, or that could lead outside it, are passed over.
// Throws PublishError when a file cannot be copied.
void CopyArticleFiles(const files::BaseFolder& base, const Workspace& workspace,
                      const std::vector<std::string>& newArticles, WorkspaceCopy& copy);

// The same for the linked files of the LinkedFilesList lines.
void CopyLinkedFiles(const files::BaseFolder& base, const Workspace& workspace,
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
