#pragma once

#include "core/catalogue/tree_writer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ql {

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
  // Bytes of the last tree written: the next serialisation's first guess.
  std::size_t treeSize = 0;
};

// The copies of the tree as loaded at start that only guard against a
// crash: the first step's snapshot with tree.auto, and tree.last. They wait
// as the bytes serialised at the load until the window is up.
struct StartupCopies {
  std::optional<TreeBytes> bytes; // empty: nothing waits
  int stepNumber = 0;             // the step whose snapshot waits, or 0
  bool last = false;              // tree.last waits
  // An earlier run's tree.auto, moved aside at the load: removed with them.
  std::filesystem::path staleAutosave;
};

struct HistoryEntry {
  int number = 0;
  std::string caption;
  std::string detail;
};
HistoryEntry ParseHistoryEntry(const std::string& entry);

// The index of the entry numbered `number`, or -1.
int HistoryEntryIndex(const TreeHistory& history, int number);
bool IsBlankHistoryEntry(const std::string& entry);

std::filesystem::path TreeStepFile(const std::filesystem::path& baseDir, int number);

} // namespace ql
