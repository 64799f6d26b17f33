#include "core/commands/history/snapshots.h"

#include "core/catalogue/tree_file.h"
#include "core/commands/history/tree_steps.h"
#include "core/files/atomic_file.h"
#include "core/state/main_state.h"

#include <functional>

namespace ql {
namespace {

// Runs every write; the messages of those that failed, one a line.
std::string failures(std::initializer_list<std::function<void()>> writes) {
  std::string messages;
  for (const auto& write : writes) {
    try {
      write();
    } catch (const files::FileWriteError& error) {
      messages += (messages.empty() ? "" : "\n\r") + std::string(error.what());
    }
  }
  return messages;
}

} // namespace

std::optional<std::filesystem::path> StartupLoad(MainState& state, Ui& ui) {
  const auto autosave = state.baseDir / kTreeAuto;
  std::error_code error;
  if (state.crashFound && std::filesystem::exists(autosave, error)) {
    if (LoadTreeFile(state.tree, autosave).ok) {
      ui.message(MessageKind::Information,
                 "В Н И М А Н И Е\n\r\n\rВ прошлый раз программа была закрыта некорректно!\n\r"
                 "Данные не утеряны! Дерево статей загружено из резервной копии!",
                 MessageButtons::Ok, 24);
      return autosave;
    }
  }
  const auto file = state.treePath();
  if (!LoadTreeFile(state.tree, file).ok)
    return std::nullopt;
  return file;
}

const TreeBytes& StartupTreeBytes(MainState& state) {
  StartupCopies& copies = state.startupCopies;
  if (!copies.bytes) {
    copies.bytes = SerializeTreeBytes(state.tree, state.treeHistory.treeSize);
    state.treeHistory.treeSize = copies.bytes->size();
  }
  return *copies.bytes;
}

void TakeStartupSnapshots(MainState& state, const Date& today) {
  if (!state.startedFromHardDisk)
    return;
  const std::string_view bytes = StartupTreeBytes(state).view();
  std::error_code error;
  std::filesystem::create_directories(state.baseDir, error);
  const auto first = state.baseDir / kTreeFirst;
  if (!std::filesystem::exists(first, error))
    files::writeFileAtomically(first, bytes);
  state.startupCopies.last = true;

  auto daily = FilesWithExtension(state.baseDir, ".day");
  for (std::size_t i = 0; i + 3 < daily.size(); ++i)
    std::filesystem::remove(daily[i], error);
  const auto todays = state.baseDir / DailyCopyName(today);
  if (!std::filesystem::exists(todays, error))
    files::writeFileAtomically(todays, bytes);
}

void WriteStartupCopies(MainState& state) {
  StartupCopies copies = std::move(state.startupCopies);
  state.startupCopies = {};
  if (!copies.bytes || !state.startedFromHardDisk)
    return;
  const TreeBytes& bytes = *copies.bytes;
  const std::string failed = failures({
      [&] {
        if (copies.stepNumber > 0)
          WriteTreeStepFiles(state, copies.stepNumber, bytes);
      },
      [&] {
        // Replaced in one rename, so a crash here never leaves no tree.last.
        if (copies.last)
          files::writeFileAtomically(state.baseDir / kTreeLast, bytes.view());
      },
  });
  if (!failed.empty())
    throw files::FileWriteError(failed);
}

} // namespace ql
