#include "core/files/folder_tree.h"

#include "core/ports/ui.h"

#include <vector>

namespace ql {

bool DeleteFolderTree(const std::filesystem::path& folder, Ui& ui) {
  std::error_code error;
  // A working folder replaced by a link: what it points at is not ours.
  if (std::filesystem::is_symlink(folder, error))
    return std::filesystem::remove(folder, error) && !error;
  std::vector<std::filesystem::directory_entry> entries;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error))
    entries.push_back(*it);
  for (const auto& entry : entries) {
    // A link is removed, never followed.
    if (entry.is_directory(error) && !entry.is_symlink(error)) {
      DeleteFolderTree(entry.path(), ui);
      continue;
    }
    if (!std::filesystem::remove(entry.path(), error) || error)
      ui.message(MessageKind::Error,
                 formatMessage("Не удалось удалить файл \"%s\"!", entry.path().string()),
                 MessageButtons::Ok, 47);
  }
  return std::filesystem::remove(folder, error) && !error;
}

} // namespace ql
