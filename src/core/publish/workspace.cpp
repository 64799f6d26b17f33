/*
 * Lays out the site workspace, guards its borders and writes the update lists into it.
 * CheckWorkspaceInside has to come before anything is deleted or written, since the other
 * functions take the paths as they are. WorkspaceOverlaps only answers a question and leaves the
 * decision to its caller, while the checks and folder creation stop the run with PublishError.
 */
#include "core/publish/workspace.h"

#include "core/files/atomic_file.h"
#include "core/text/lines.h"
#include "core/update/update_lists.h"

#include <algorithm>

namespace ql::publish {
namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

// Compares whole path parts, not characters: /srv/site2 is not below /srv/site. The root itself
// does not count as below either. Both paths must be resolved first, since ".." and links are not
// followed here.
bool liesBelow(const fs::path& path, const fs::path& realRoot) {
  const auto [rootEnd, pathAt] =
      std::mismatch(realRoot.begin(), realRoot.end(), path.begin(), path.end());
  return rootEnd == realRoot.end() && pathAt != path.end();
}

void checkFolder(const fs::path& folder, const fs::path& realRoot) {
  std::error_code error;
  // Asked before exists, which follows links: a link to a missing target would look like a missing
  // folder and pass.
  if (fs::is_symlink(folder, error))
    throw PublishError("Папка " + quoted(folder) +
                       " является ссылкой; публикация остановлена, ничего не изменено.");
  if (!fs::exists(folder, error))
    return;
  const fs::path real = fs::canonical(folder, error);
  if (error || !liesBelow(real, realRoot))
    throw PublishError("Папка " + quoted(folder) + " лежит вне папки сайта " + quoted(realRoot) +
                       "; публикация остановлена, ничего не изменено.");
}

} // namespace

// Members are initialised in the order the struct declares them, so root and site must stay ahead
// of the paths built from site.
Workspace::Workspace(const fs::path& siteRoot)
    : root(siteRoot), site(siteRoot / "new"), lists(site / "new"), base(site / "base"),
      upload(site / "base_for_upl"), uploaded(site / "base_old") {}

void CheckWorkspaceInside(const Workspace& workspace) {
  std::error_code error;
  const fs::path realRoot = fs::canonical(workspace.root, error);
  if (error || !fs::is_directory(realRoot, error))
    throw PublishError("Папка сайта " + quoted(workspace.root) +
                       " не найдена: " + (error ? error.message() : std::string("это не папка")));
  // The images and archives folders need their own check, because a sound parent says nothing
  // about a link inside it. A folder not there yet passes.
  for (const fs::path& folder :
       {workspace.site, workspace.lists, workspace.base, workspace.base / kImagesFolder,
        workspace.base / kArchivesFolder, workspace.upload, workspace.upload / kImagesFolder,
        workspace.upload / kArchivesFolder})
    checkFolder(folder, realRoot);
}

bool WorkspaceOverlaps(const Workspace& workspace, const fs::path& baseDir) {
  std::error_code error;
  // The weak form also resolves paths whose last parts do not exist yet. A path that cannot be
  // resolved counts as an overlap, the cautious answer.
  const fs::path site = fs::weakly_canonical(workspace.site, error);
  const fs::path base = error ? fs::path() : fs::weakly_canonical(baseDir, error);
  if (error)
    return true;
  return site == base || liesBelow(site, base) || liesBelow(base, site);
}

void CreateWorkspaceFolder(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error))
    return;
  // The second is_directory accepts a folder that appeared since the first test. One level is
  // made, so the parent must exist.
  if (!fs::create_directory(folder, error) && !fs::is_directory(folder))
    throw PublishError("Не удалось создать папку " + quoted(folder) + ": " +
                       (error ? error.message() : std::string("на её месте есть файл")));
}

void WriteUpdateLists(const Workspace& workspace, const std::vector<std::string>& newArticles,
                      const std::vector<std::string>& linkedFiles) {
  // Joined once, so both folders get identical bytes. A throw midway leaves the files already
  // written in place.
  const std::string articles = text::joinLinesCrLf(newArticles);
  const std::string linked = text::joinLinesCrLf(linkedFiles);
  for (const fs::path& folder : {workspace.lists, workspace.base}) {
    files::writeFileAtomically(folder / update::kNewArticlesFile, articles);
    files::writeFileAtomically(folder / update::kLinkedFilesFile, linked);
  }
}

} // namespace ql::publish
