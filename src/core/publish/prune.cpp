/*
 * Shrinks the upload copy to what the site still lacks, judging by file names alone and not by
 * contents. It walks new/base/ and deletes in the upload copy, so the folder being walked does not
 * change. It belongs after RestorePlainNames, because UploadName gives the names that step leaves.
 */
#include "core/publish/prune.h"

#include "core/ports/ui.h"
#include "core/publish/workspace.h"

namespace ql::publish {
namespace fs = std::filesystem;

void PruneUploadCopy(const Workspace& workspace, const std::vector<MarkedFile>& marked, Ui& ui) {
  for (const char* name : {"", kArchivesFolder, kImagesFolder}) {
    const fs::path folder = name;
    std::error_code error;
    // What the site has not got yet needs no look-up per file.
    if (!fs::is_directory(workspace.uploaded / folder, error))
      continue;
    for (auto it = fs::directory_iterator(workspace.base / folder, error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
      // The walk's own file type: a regular file that is no link.
      if (!fs::is_regular_file(it->symlink_status(error)))
        continue;
      // With images/x.gif marked, the walk finds images/_x.gif, and both look-ups below use
      // images/x.gif.
      const fs::path name = UploadName((folder / it->path().filename()).lexically_normal(), marked);
      std::error_code missing;
      if (!fs::is_regular_file(workspace.uploaded / name, missing) ||
          !fs::exists(fs::symlink_status(workspace.upload / name, missing)))
        continue;
      std::error_code removed;
      // remove also returns false when nothing was there, so only a set error is reported.
      if (!fs::remove(workspace.upload / name, removed) && removed)
        ui.message(
            MessageKind::Error,
            formatMessage("Не удалось удалить файл \"%s\"!", (workspace.upload / name).string()) +
                "\n\r" + removed.message(),
            MessageButtons::Ok, 0);
    }
  }
}

} // namespace ql::publish
