#include "core/commands/history/snapshots.h"

#include "core/catalogue/tree_file.h"
#include "core/state/main_state.h"

namespace ql {

bool StartupLoad(MainState& state, Ui& ui) {
  const auto autosave = state.baseDir / kTreeAuto;
  std::error_code error;
  if (state.crashFound && std::filesystem::exists(autosave, error)) {
    if (LoadTreeFile(state.tree, autosave).ok) {
      ui.message(MessageKind::Information,
                 "В Н И М А Н И Е\n\r\n\rВ прошлый раз программа была закрыта некорректно!\n\r"
                 "Данные не утеряны! Дерево статей загружено из резервной копии!",
                 MessageButtons::Ok, 24);
      return true;
    }
  }
  return LoadTreeFile(state.tree, state.treePath()).ok;
}

void TakeStartupSnapshots(MainState& state, const Date& today) {
  if (!state.startedFromHardDisk)
    return;
  std::error_code error;
  std::filesystem::create_directories(state.baseDir, error);
  const auto first = state.baseDir / kTreeFirst;
  if (!std::filesystem::exists(first, error))
    SaveTreeFile(state.tree, first);
  // Replaced in one rename, so a crash here never leaves no tree.last.
  SaveTreeFile(state.tree, state.baseDir / kTreeLast);

  auto daily = FilesWithExtension(state.baseDir, ".day");
  for (std::size_t i = 0; i + 3 < daily.size(); ++i)
    std::filesystem::remove(daily[i], error);
  const auto todays = state.baseDir / DailyCopyName(today);
  if (!std::filesystem::exists(todays, error))
    SaveTreeFile(state.tree, todays);
}

} // namespace ql
