/*
 * Carries out the commands that load, save and clear the whole tree, and keeps a copy of a tree
 * file before an import replaces it. Load and clear follow one pattern: note the selection, change
 * the tree, refresh the counts, record a step in the history. Copies still waiting from the start
 * are written before a command writes tree.auto or a file the user names, since they would
 * otherwise overwrite it later. When the program was not started from a hard disk, these commands
 * write and delete nothing.
 */
#include "core/commands/history/tree_commands.h"

#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_select.h"
#include "core/commands/history/snapshots.h"
#include "core/commands/history/tree_steps.h"
#include "core/files/atomic_file.h"
#include "core/files/folder_tree.h"
#include "core/history/snapshot_files.h"
#include "core/ports/file_dialogs.h"
#include "core/state/main_state.h"

#include <cstdio>
#include <stdexcept>

namespace ql {
namespace {

// Shared by the load and save dialogs. The folder is preset only when it exists; otherwise the
// request keeps its default.
FileDialogRequest treeFileRequest(const MainState& state) {
  FileDialogRequest request;
  request.defaultExtension = "tree";
  request.filter = "Резервные копии дерева (*.tree)|*.tree|Все файлы (*.*)|*.*";
  std::error_code error;
  if (std::filesystem::is_directory(state.baseDir, error))
    request.initialFolder = state.baseDir;
  return request;
}

// Makes two spellings of a folder comparable. weakly_canonical also accepts paths whose last parts
// do not exist; when it fails, the path is only normalised as text, without resolving links.
std::filesystem::path canonicalFolder(const std::filesystem::path& folder) {
  std::error_code error;
  auto canonical = std::filesystem::weakly_canonical(folder, error);
  if (error)
    canonical = folder.lexically_normal();
  // "base/" and "base" name the same folder.
  return canonical.has_filename() ? canonical : canonical.parent_path();
}

} // namespace

void LoadTreeWithFallback(MainState& state, Ui& ui, const std::filesystem::path& file) {
  if (!state.startedFromHardDisk)
    return;
  // This may write tree.auto with the tree of the start, so it has to come before the current tree
  // is saved there.
  WriteStartupCopies(state);
  const auto autosave = state.baseDir / kTreeAuto;
  SaveTreeFile(state.tree, autosave, state.treeHistory.treeSize);
  // Reads straight into the live tree, unlike GoToTreeStep, so after a failure the earlier nodes
  // have to come back from the autosave.
  if (LoadTreeFile(state.tree, file).ok) {
    // The user chose this tree: the close may now save it over a tree file
    // that could not be read at start.
    state.saveTreeAtClose = true;
  } else {
    std::error_code error;
    if (std::filesystem::exists(autosave, error)) {
      ui.message(MessageKind::Error,
                 "Файл, в котором находится список статей, повреждён!\n\r"
                 "Сейчас будет восстановлена прежняя структура дерева...",
                 MessageButtons::Ok, 45);
      LoadTreeFile(state.tree, autosave);
    } else {
      ui.message(MessageKind::Error, "Файл, в котором находится список статей, повреждён!",
                 MessageButtons::Ok, 46);
    }
  }
  // Runs on every path, as the tree may have been replaced, restored or left damaged.
  UpdateStatusCounts(state);
}

std::optional<std::filesystem::path> KeepTreeBeforeImport(const std::filesystem::path& treeFile,
                                                          std::string_view replacement,
                                                          const Date& today) {
  std::error_code error;
  const bool found = std::filesystem::exists(treeFile, error);
  // A failed check is not the same as a missing file: taking it for one would let the import
  // replace a tree that was never kept.
  if (error)
    throw std::runtime_error("Не удалось проверить файл \"" + treeFile.string() +
                             "\": " + error.message());
  if (!found)
    return std::nullopt;
  // Copied as bytes: a tree this program cannot read is kept all the same.
  const auto bytes = files::readWholeFile(treeFile);
  if (!bytes)
    throw std::runtime_error("Не удалось прочитать прежний список статей \"" + treeFile.string() +
                             "\"; он не заменён");
  // Importing the same bytes again loses nothing, so repeated imports do not pile up equal
  // backups.
  if (*bytes == replacement)
    return std::nullopt;
  char stem[32];
  std::snprintf(stem, sizeof stem, "before_import_%04d%02d%02d", today.year, today.month,
                today.day);
  // Tries the plain name, then _2, _3 and so on until one is free: with the plain name and _2
  // taken, the copy gets _3. An earlier backup is therefore not overwritten.
  for (int number = 1;; ++number) {
    const std::string suffix = number == 1 ? "" : "_" + std::to_string(number);
    const auto backup = treeFile.parent_path() / (stem + suffix + ".tree");
    // Looks at the entry itself and does not follow links, so a link whose target is gone still
    // counts as taken. A name whose state cannot be told stops the search with an exception.
    const auto status = std::filesystem::symlink_status(backup, error);
    if (!std::filesystem::status_known(status))
      throw std::runtime_error("Не удалось проверить файл \"" + backup.string() +
                               "\": " + error.message());
    if (std::filesystem::exists(status))
      continue;
    files::writeFileAtomically(backup, *bytes);
    return backup;
  }
}

// Cancelling the dialog leaves the tree and the history as they are.
void TreeLoad(MainState& state, Ui& ui, FileDialogs& dialogs) {
  FileDialogRequest request = treeFileRequest(state);
  request.mustExist = true;
  const auto file = dialogs.openFile(request);
  if (!file)
    return;
  // Must be read before the load: it describes the selection of the tree about to be replaced,
  // which undo uses to select that node again.
  const std::string detail = SelectionDetail(state);
  LoadTreeWithFallback(state, ui, *file);
  RecordTreeStep(state, step::kLoadTree, detail);
}

void TreeSave(MainState& state, Ui& ui, FileDialogs& dialogs) {
  if (!state.startedFromHardDisk)
    return;
  FileDialogRequest request = treeFileRequest(state);
  request.confirmOverwrite = true;
  const auto file = dialogs.saveFile(request);
  if (!file)
    return;
  // Both sides go through canonicalFolder, so a different spelling of the base folder is accepted.
  // Subfolders are refused too, as only the direct parent is compared.
  if (canonicalFolder(file->parent_path()) != canonicalFolder(state.baseDir)) {
    ui.message(MessageKind::Warning,
               formatMessage("Все резервные копии должны располагаться в каталоге\n\r\"%s\"",
                             canonicalFolder(state.baseDir).string()),
               MessageButtons::Ok, 39);
    return;
  }
  // The user may name a copy of the start: it must not be overwritten later.
  WriteStartupCopies(state);
  SaveTreeFile(state.tree, *file, state.treeHistory.treeSize);
}

void TreeClear(MainState& state, Ui& ui) {
  // An empty tree returns before the question is asked, so no step is recorded for it.
  if (state.tree.empty() ||
      ui.message(MessageKind::Confirmation,
                 "В Н И М А Н И Е\n\rВы действительно хотите полностью очистить дерево?",
                 MessageButtons::OkCancel, 48) != MessageResult::Ok)
    return;
  // Taken before the clearing, because the selection goes with the nodes.
  const std::string detail = SelectionDetail(state);
  ClearTreeList(state.tree);
  UpdateStatusCounts(state);
  RecordTreeStep(state, step::kClearTree, detail);

  // As the other note deletions: nothing on media the program may not write,
  // and a file of that name is the user's, not a notes folder.
  const auto notes = state.baseDir / "notes";
  std::error_code error;
  // The tree is already cleared and recorded here; this return and a refusal below concern only
  // the notes. The recorded step covers the tree and not the notes, hence the second question.
  if (!state.startedFromHardDisk || !std::filesystem::is_directory(notes, error))
    return;
  if (ui.message(MessageKind::Confirmation,
                 "Удалить все сделанные к статьям примечания БЕЗ ВОЗМОЖНОСТИ ВОССТАНОВЛЕНИЯ?",
                 MessageButtons::OkCancel, 49) != MessageResult::Ok)
    return;
  if (!DeleteFolderTree(notes, ui))
    ui.message(MessageKind::Error,
               formatMessage("Не получилось удалить каталог\n\r\"%s\"!", notes.string()),
               MessageButtons::Ok, 50);
}

bool TreeLoadEnabled(const MainState&, bool treePanelShown) {
  return treePanelShown;
}

bool TreeSaveEnabled(const MainState& state, bool treePanelShown) {
  return !state.tree.empty() && treePanelShown;
}

bool TreeClearEnabled(const MainState& state, bool treePanelShown) {
  return !state.tree.empty() && treePanelShown;
}

} // namespace ql
