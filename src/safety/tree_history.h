#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ql {

struct MainState;
class Ui;

// Step captions, as the history shows them (UTF-8; entries hold them in
// the archive's code page).
namespace step {
inline constexpr const char* kAddCategory = "Добавление категории";
inline constexpr const char* kAddSubCategory = "Добавление подкатегории";
inline constexpr const char* kAddArticle = "Добавление статьи";
inline constexpr const char* kDelete = "Удаление";
inline constexpr const char* kRename = "Изменение заголовка";
inline constexpr const char* kProperties = "Изменение свойств статьи";
inline constexpr const char* kMove = "Перемещение";
inline constexpr const char* kMark = "Маркировка статьи";
inline constexpr const char* kLoadTree = "Загрузка дерева";
inline constexpr const char* kClearTree = "Очистка дерева";
} // namespace step

// The edit history of one run: entries "N^caption~detail" in the
// archive's code page, oldest first, each with a snapshot temp/N.tmp.
struct TreeHistory {
  std::vector<std::string> entries;
  int index = -1;  // the entry the tree shows now
  int counter = 0; // number of the last entry made; never reused in a run
};

struct HistoryEntry {
  int number = 0;
  std::string caption;
  std::string detail;
};
HistoryEntry ParseHistoryEntry(const std::string& entry);

std::filesystem::path TreeStepFile(const std::filesystem::path& baseDir, int number);

// Records the tree as it is now as a new step, dropping the redo part
// first, and rewrites tree.auto. `caption` is UTF-8, `detail` in the
// archive's code page. Throws files::FileWriteError when a snapshot cannot
// be written; the entry is then already in the history.
void RecordTreeStep(MainState& state, const std::string& caption, const std::string& detail);

// Shows the state after `target`; `undone` is the entry being taken back
// (undo) or empty (redo). False when the snapshot could not be read: the
// tree, the position and tree.auto stay as they were and the user is told.
bool GoToTreeStep(MainState& state, Ui& ui, const std::string& target, const std::string& undone);

bool TreeUndoEnabled(const MainState& state, bool treePanelShown);
bool TreeRedoEnabled(const MainState& state, bool treePanelShown);
void TreeUndo(MainState& state, Ui& ui);
void TreeRedo(MainState& state, Ui& ui);

// Items of the drop-downs on the undo and redo buttons.
struct HistoryMenuItem {
  std::string caption; // UTF-8
  int number = 0;
};
std::vector<HistoryMenuItem> TreeHistoryBackItems(const MainState& state);
std::vector<HistoryMenuItem> TreeHistoryForwardItems(const MainState& state);
// Back to the state before step `number`; forward to the state after it.
void GoBackBeforeStep(MainState& state, Ui& ui, int number);
void GoForwardToStep(MainState& state, Ui& ui, int number);

// The detail of "Загрузка дерева" and "Очистка дерева": the number of
// selected nodes, "*", then the first one's title, a grave accent and its
// level.
std::string SelectionDetail(const MainState& state);

} // namespace ql
