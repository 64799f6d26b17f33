/*
 * Keeps the undo history of the tree: each step is a text entry in state.treeHistory plus a
 * snapshot file found by the entry's number. RecordTreeStep adds a step after a change, and undo,
 * redo and the history menus all end in GoToTreeStep, which loads a snapshot and moves the index.
 * The details stored in an entry then tell selectConcernedNode which node to select. The autosave
 * follows both recording and moving, so that it holds the tree as last shown. Copies waiting from
 * the start are written first, so they cannot replace newer files.
 */
#include "core/commands/history/tree_steps.h"

#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/catalogue/tree_select.h"
#include "core/commands/history/snapshots.h"
#include "core/files/atomic_file.h"
#include "core/files/atomic_leftovers.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <exception>
#include <future>
#include <system_error>

namespace ql {
namespace {

constexpr char kGrave = '`';

// Text before the first `separator`, and the rest after it.
std::pair<std::string, std::string> splitAt(const std::string& text, char separator) {
  // Only the first separator counts: "A*B*C" gives "A" and "B*C". Without a separator the whole
  // text is the first part and the rest is empty.
  const auto pos = text.find(separator);
  if (pos == std::string::npos)
    return {text, ""};
  return {text.substr(0, pos), text.substr(pos + 1)};
}

// Gives `fallback` for blank text. A result of 0 is believed only when the text is exactly "0", so
// unreadable text also gives the fallback.
int numberOr(const std::string& text, int fallback) {
  const std::string_view trimmed = text::trimmed(text);
  if (trimmed.empty())
    return fallback;
  const int value = CountValue(trimmed);
  return value == 0 && trimmed != "0" ? fallback : value;
}

// Selects the node a step was about. With `undo` the tree is the one before the step, so old
// titles and parents are looked up; otherwise it is the one after it. The layout of the detail
// depends on the caption, so the code that records a step and the branch here must change
// together. An unknown caption selects nothing.
void selectConcernedNode(MainState& state, const HistoryEntry& entry, bool undo) {
  TreeList& tree = state.tree;
  const std::string& caption = entry.caption;
  // Entries hold captions in Windows-1251 while the step names are UTF-8, hence the conversion
  // before comparing.
  const auto is = [&caption](const char* name) { return caption == text::win(name); };
  const auto [first, rest] = splitAt(entry.detail, '*');

  // After undoing this, the category is gone and has no parent to select instead.
  if (is(step::kAddCategory)) {
    if (!undo)
      SelectCategoryByTitle(tree, first, false);
  } else if (is(step::kAddSubCategory)) {
    // The detail is title*parent. Undo has removed the new node, so its parent is selected; redo
    // selects the node itself.
    if (undo)
      SelectCategoryByTitle(tree, rest, true);
    else
      SelectSubCategoryByTitle(tree, first, false);
  } else if (is(step::kAddArticle)) {
    if (undo)
      SelectSubCategoryByTitle(tree, rest, true);
    else
      SelectArticleByTitle(tree, first);
  } else if (is(step::kDelete)) {
    // The detail is title*level`parent. Undo brings the node back and selects it by its level.
    // Redo has removed it, so the parent one level up is selected, and a deleted category selects
    // nothing.
    const auto [level, parent] = splitAt(rest, kGrave);
    const int nodeLevel = numberOr(level, 0);
    if (undo)
      SelectNodeByLevel(tree, nodeLevel, first);
    else if (nodeLevel == kSubCategoryLevel)
      SelectCategoryByTitle(tree, parent, true);
    else if (nodeLevel == kArticleLevel)
      SelectSubCategoryByTitle(tree, parent, true);
  } else if (is(step::kRename)) {
    // The detail is old*new`level, where a further * part is ignored. For "A*B`1", undo looks for
    // A at level 1 and redo for B at level 1.
    const auto [newTitle, tail] = splitAt(rest, kGrave);
    const int nodeLevel = numberOr(splitAt(tail, '*').first, 0);
    SelectNodeByLevel(tree, nodeLevel, undo ? first : newTitle);
  } else if (is(step::kProperties)) {
    // The detail is old*new, so each direction looks for the title the article has in that
    // snapshot.
    SelectArticleByTitle(tree, undo ? first : rest);
  } else if (is(step::kMove)) {
    // The detail is title*level. The title is the same on both sides of a move, so the direction
    // does not matter. A missing level is read as 1.
    if (numberOr(rest, 1) == kArticleLevel)
      SelectArticleByTitle(tree, first);
    else if (numberOr(rest, 1) == kSubCategoryLevel)
      SelectSubCategoryByTitle(tree, first, false);
  } else if (is(step::kMark)) {
    // The detail is the title alone, so it is used whole and not cut at a *. The marks in the
    // found list are then brought in line with the restored tree.
    SelectArticleByTitle(tree, entry.detail);
    SyncFoundMarks(tree, state.found);
  } else if (is(step::kLoadTree) || is(step::kClearTree)) {
    // The detail comes from SelectionDetail: count*title`level. Only undo has a node to go back
    // to, and only if the count was above 0.
    const auto [title, level] = splitAt(rest, kGrave);
    if (undo && numberOr(first, 0) > 0)
      SelectNodeByLevel(tree, numberOr(level, 0), title);
  }
}

// Walks both ends inclusively, upwards for a positive `stepBy` and downwards otherwise. All
// indexes from `from` to `to` must lie within the entries, but an empty range gives an empty list.
// Blank entries are skipped.
std::vector<HistoryMenuItem> menuItems(const TreeHistory& history, int from, int to, int stepBy) {
  std::vector<HistoryMenuItem> items;
  for (int i = from; stepBy > 0 ? i <= to : i >= to; i += stepBy) {
    const std::string& entry = history.entries[static_cast<std::size_t>(i)];
    if (IsBlankHistoryEntry(entry))
      continue;
    const HistoryEntry parsed = ParseHistoryEntry(entry);
    items.push_back({text::toUtf8(parsed.caption), parsed.number});
  }
  return items;
}

// Drops the redo part and appends the entry; gives its number.
int addHistoryEntry(MainState& state, const std::string& caption, const std::string& detail) {
  // With five entries and index 2, entries 3 and 4 go with their snapshot files and the new entry
  // takes place 3. A file that cannot be removed is ignored.
  TreeHistory& history = state.treeHistory;
  if (history.index >= 0 && history.index < static_cast<int>(history.entries.size()) - 1) {
    std::error_code error;
    while (static_cast<int>(history.entries.size()) > history.index + 1) {
      const int number = ParseHistoryEntry(history.entries.back()).number;
      std::filesystem::remove(TreeStepFile(state.baseDir, number), error);
      history.entries.pop_back();
    }
  }
  // The counter is not turned back when entries are dropped, so a new step does not take the
  // number, and with it the snapshot name, of a dropped one.
  ++history.counter;
  // The layout is number^caption~detail, the caption in Windows-1251. The detail is appended as it
  // comes, so callers must pass it in the encoding of the tree's titles.
  history.entries.push_back(std::to_string(history.counter) + "^" + text::win(caption) + "~" +
                            detail);
  history.index = static_cast<int>(history.entries.size()) - 1;
  return history.counter;
}

} // namespace

// Call after the tree has changed, as the snapshot holds the state after the step. The entry comes
// before the files because its number names the snapshot; if a write then throws, the entry stays.
void RecordTreeStep(MainState& state, const std::string& caption, const std::string& detail) {
  if (!state.startedFromHardDisk)
    return;
  // The start's copies first, so that they never overwrite this step's.
  WriteStartupCopies(state);
  const int number = addHistoryEntry(state, caption, detail);
  const TreeBytes bytes = SerializeTreeBytes(state.tree, state.treeHistory.treeSize);
  state.treeHistory.treeSize = bytes.size();
  WriteTreeStepFiles(state, number, bytes);
}

void RecordStartupStep(MainState& state, const std::filesystem::path& loadedFrom) {
  if (!state.startedFromHardDisk)
    return;
  // Only the entry is made now. Its number waits in startupCopies, and WriteStartupCopies writes
  // the snapshot under it later.
  state.startupCopies.stepNumber = addHistoryEntry(state, "", "");
  const auto autosave = state.baseDir / kTreeAuto;
  if (loadedFrom == autosave)
    return; // it holds the tree already
  if (loadedFrom == state.treePath()) {
    // Until the step is written, a crash must lead the next start to the
    // tree file, not to an autosave of an earlier run. A rename: freeing a
    // big file takes as long as a read of it.
    try {
      // The path is kept so that WriteStartupCopies can delete the moved file; an empty path means
      // there is nothing to delete.
      state.startupCopies.staleAutosave = files::MoveAside(autosave).value_or("");
    } catch (const std::filesystem::filesystem_error& error) {
      // Turned into the error type that the other writes of the history throw, so one handler
      // covers both.
      throw files::FileWriteError("Не удаётся удалить файл «" + autosave.string() +
                                  "»: " + error.code().message());
    }
    return;
  }
  // The tree came from some other file, so the next start after a crash would not find it through
  // the tree file. It is therefore saved at once and not with the delayed copies.
  files::writeFileAtomically(autosave, StartupTreeBytes(state).view());
}

// Both files get the same bytes. `bytes` and `snapshot` are used by the other thread through
// references, so this function must not return before that write has ended.
void WriteTreeStepFiles(const MainState& state, int number, const TreeBytes& bytes) {
  std::error_code error;
  std::filesystem::create_directories(state.baseDir / "temp", error);
  const auto snapshot = TreeStepFile(state.baseDir, number);
  // Both at once, as their flushes to disk then overlap (one after the
  // other when no thread is to be had). The crash copy is written whatever
  // becomes of the snapshot, and its error comes first.
  auto snapshotWritten = std::async(std::launch::async | std::launch::deferred,
                                    [&] { files::writeFileAtomically(snapshot, bytes.view()); });
  // Kept and not thrown on, so that the snapshot's result is collected first. If both writes fail,
  // only the autosave's error reaches the caller.
  std::exception_ptr autosaveError;
  try {
    files::writeFileAtomically(state.baseDir / kTreeAuto, bytes.view());
  } catch (const files::FileWriteError&) {
    autosaveError = std::current_exception();
  }
  std::exception_ptr snapshotError;
  try {
    snapshotWritten.get();
  } catch (const files::FileWriteError&) {
    snapshotError = std::current_exception();
  }
  if (autosaveError)
    std::rethrow_exception(autosaveError);
  if (snapshotError)
    std::rethrow_exception(snapshotError);
}

// `target` names the snapshot to load; `undone` is the entry being taken back, blank when going
// forward. Both may refer into state.treeHistory.entries, so the entries must not be changed in
// here. Gives false, with tree and index as they were, when the number is unknown or the snapshot
// cannot be read.
bool GoToTreeStep(MainState& state, Ui& ui, const std::string& target, const std::string& undone) {
  const HistoryEntry targetEntry = ParseHistoryEntry(target);
  const int index = HistoryEntryIndex(state.treeHistory, targetEntry.number);
  if (index < 0)
    return false;
  WriteStartupCopies(state);

  // Read into a scratch tree, so a damaged snapshot replaces nothing.
  TreeList snapshot;
  const auto read = LoadTreeFile(snapshot, TreeStepFile(state.baseDir, targetEntry.number));
  if (!read.ok) {
    ui.message(MessageKind::Error,
               formatMessage("Не удалось прочитать сохранённое состояние дерева (шаг %d)!\n\r"
                             "Дерево статей оставлено без изменений.",
                             targetEntry.number),
               MessageButtons::Ok, 78);
    return false;
  }
  state.tree.takeNodesFrom(snapshot);
  // Moved only after the snapshot was read whole, so that index and tree keep describing the same
  // step.
  state.treeHistory.index = index;
  UpdateStatusCounts(state);
  // A crash after an undo should bring back the tree now shown, not the one of the last recorded
  // step.
  SaveTreeFile(state.tree, state.baseDir / kTreeAuto, state.treeHistory.treeSize);

  const bool undo = !IsBlankHistoryEntry(undone);
  selectConcernedNode(state, ParseHistoryEntry(undo ? undone : target), undo);
  RecountTree(state.tree);
  return true;
}

// Index 0 is the oldest state, with no earlier snapshot to go to.
bool TreeUndoEnabled(const MainState& state, bool treePanelShown) {
  const TreeHistory& history = state.treeHistory;
  return history.entries.size() >= 2 && treePanelShown && history.index > 0;
}

bool TreeRedoEnabled(const MainState& state, bool treePanelShown) {
  const TreeHistory& history = state.treeHistory;
  return history.entries.size() >= 2 && treePanelShown &&
         history.index < static_cast<int>(history.entries.size()) - 1;
}

// Loads the snapshot of the entry before, but passes the current entry along, as that is the step
// whose node is to be selected.
void TreeUndo(MainState& state, Ui& ui) {
  const TreeHistory& history = state.treeHistory;
  const int previous = history.index - 1;
  if (previous < 0 || previous >= static_cast<int>(history.entries.size()) ||
      IsBlankHistoryEntry(history.entries[previous]))
    return;
  GoToTreeStep(state, ui, history.entries[previous], history.entries[history.index]);
}

void TreeRedo(MainState& state, Ui& ui) {
  const TreeHistory& history = state.treeHistory;
  const int next = history.index + 1;
  if (next < 0 || next >= static_cast<int>(history.entries.size()) ||
      IsBlankHistoryEntry(history.entries[next]))
    return;
  // The empty `undone` marks the move as a redo, so the node is selected by the target entry
  // itself.
  GoToTreeStep(state, ui, history.entries[next], "");
}

// Lists the newest step first and stops at 1: with index 3 the items are entries 3, 2 and 1. Entry
// 0 is left out because no state before it exists to go back to.
std::vector<HistoryMenuItem> TreeHistoryBackItems(const MainState& state) {
  const TreeHistory& history = state.treeHistory;
  if (history.entries.size() <= 1)
    return {};
  return menuItems(history, history.index, 1, -1);
}

// Starts one past the current step and runs to the newest, the nearest redo first.
std::vector<HistoryMenuItem> TreeHistoryForwardItems(const MainState& state) {
  const TreeHistory& history = state.treeHistory;
  const int last = static_cast<int>(history.entries.size()) - 1;
  if (history.entries.size() <= 1 || history.index >= last)
    return {};
  return menuItems(history, history.index + 1, last, 1);
}

// The number is that of a menu item, and the state wanted is the one before it. So an unknown
// number (a negative index) and entry 0 both do nothing. Several steps can be skipped at once, as
// each snapshot holds a whole tree.
void GoBackBeforeStep(MainState& state, Ui& ui, int number) {
  const TreeHistory& history = state.treeHistory;
  const int at = HistoryEntryIndex(history, number);
  if (at < 1)
    return;
  GoToTreeStep(state, ui, history.entries[at - 1], history.entries[at]);
}

// Unlike going back, the chosen entry's own snapshot is loaded, so that step is included. Entry 0
// is accepted here.
void GoForwardToStep(MainState& state, Ui& ui, int number) {
  const int at = HistoryEntryIndex(state.treeHistory, number);
  if (at < 0)
    return;
  GoToTreeStep(state, ui, state.treeHistory.entries[at], "");
}

// For two selected nodes, the first titled T at level 1, this gives "2*T`1"; with none selected it
// is "0*". The undo of a load or clear reads it back in selectConcernedNode, so both must keep the
// same layout.
std::string SelectionDetail(const MainState& state) {
  const TreeList& tree = state.tree;
  std::string detail = std::to_string(tree.selectedCount()) + "*";
  if (const TreeNode* first = tree.selected(0); first != nullptr)
    detail += std::string(first->value(ColTitle)) + kGrave + std::to_string(first->level());
  return detail;
}

} // namespace ql
