/*
 * Loads the tree at start and writes the safety copies that belong to that start. StartupLoad
 * picks the file, TakeStartupSnapshots writes the first and daily copies at once, and
 * WriteStartupCopies later writes what was put off. They share state.startupCopies, which holds
 * the waiting work and one serialised image of the tree. That image must be made before the first
 * change of the run, which is what HoldStartupTree is for.
 */
#include "core/commands/history/snapshots.h"

#include "core/catalogue/tree_file.h"
#include "core/commands/history/startup_preload.h"
#include "core/commands/history/tree_steps.h"
#include "core/files/atomic_file.h"
#include "core/state/main_state.h"

#include <functional>
#include <future>

namespace ql {
namespace {

// The message of a write that failed, or nothing.
std::string failureOf(const std::function<void()>& write) {
  // Only FileWriteError becomes text; other exceptions pass through to the caller.
  try {
    write();
    return {};
  } catch (const files::FileWriteError& error) {
    return error.what();
  }
}

} // namespace

std::optional<std::filesystem::path> StartupLoad(MainState& state, Ui& ui,
                                                 StartupTreePreload* preload) {
  // Tries the preloaded nodes first and reads the file itself when the preload has another file,
  // failed or was used up.
  const auto load = [&](const std::filesystem::path& file) {
    return (preload != nullptr && preload->takeInto(state.tree, file)) ||
           LoadTreeFile(state.tree, file).ok;
  };
  const auto autosave = state.baseDir / kTreeAuto;
  std::error_code error;
  // When the autosave cannot be loaded, control falls through to the normal tree file without a
  // message.
  if (state.crashFound && std::filesystem::exists(autosave, error)) {
    if (load(autosave)) {
      ui.message(MessageKind::Information,
                 "В Н И М А Н И Е\n\r\n\rВ прошлый раз программа была закрыта некорректно!\n\r"
                 "Данные не утеряны! Дерево статей загружено из резервной копии!",
                 MessageButtons::Ok, 24);
      return autosave;
    }
  }
  const auto file = state.treePath();
  if (!load(file))
    return std::nullopt;
  return file;
}

const TreeBytes& StartupTreeBytes(MainState& state) {
  StartupCopies& copies = state.startupCopies;
  // The first call fixes the image and later calls return it even if the tree has changed since.
  // The previous size goes in as the estimate and the real size replaces it for the next
  // serialisation. The reference is into state.startupCopies and ends when that is reset.
  if (!copies.bytes) {
    copies.bytes = SerializeTreeBytes(state.tree, state.treeHistory.treeSize);
    state.treeHistory.treeSize = copies.bytes->size();
  }
  return *copies.bytes;
}

void HoldStartupTree(MainState& state) {
  if (state.startupCopies.stepNumber > 0 || state.startupCopies.last)
    StartupTreeBytes(state);
}

void TakeStartupSnapshots(MainState& state, const Date& today) {
  if (!state.startedFromHardDisk)
    return;
  std::error_code error;
  std::filesystem::create_directories(state.baseDir, error);
  const auto first = state.baseDir / kTreeFirst;
  if (!std::filesystem::exists(first, error))
    files::writeFileAtomically(first, StartupTreeBytes(state).view());
  // Only a mark: the write itself is left to WriteStartupCopies.
  state.startupCopies.last = true;

  auto daily = FilesWithExtension(state.baseDir, ".day");
  // Leaves the last three of the list: with five files, indexes 0 and 1 are removed; with three or
  // fewer, none. Today's copy is added afterwards if it is missing.
  for (std::size_t i = 0; i + 3 < daily.size(); ++i)
    std::filesystem::remove(daily[i], error);
  const auto todays = state.baseDir / DailyCopyName(today);
  if (!std::filesystem::exists(todays, error))
    files::writeFileAtomically(todays, StartupTreeBytes(state).view());
}

void WriteStartupCopies(MainState& state) {
  if (!state.startupCopies.staleAutosave.empty()) {
    // Left behind, it goes at the next start with the other leftovers.
    std::error_code error;
    std::filesystem::remove(state.startupCopies.staleAutosave, error);
    state.startupCopies.staleAutosave.clear();
  }
  if (!state.startedFromHardDisk ||
      (state.startupCopies.stepNumber == 0 && !state.startupCopies.last)) {
    state.startupCopies = {};
    return;
  }
  // Makes sure the bytes exist before the copies leave the state, as they are dereferenced below.
  StartupTreeBytes(state);
  // Taken out of the state before any write: a failed copy is then not tried again by the next
  // command, and the bytes stay alive in this local until both writes are done.
  const StartupCopies copies = std::move(state.startupCopies);
  state.startupCopies = {};
  const TreeBytes& bytes = *copies.bytes;
  // All at once, as with a step's two files; one after the other when no
  // thread is to be had.
  auto last = std::async(std::launch::async | std::launch::deferred, [&]() -> std::string {
    if (!copies.last)
      return {};
    // Replaced in one rename, so a crash here never leaves no tree.last.
    return failureOf([&] { files::writeFileAtomically(state.baseDir / kTreeLast, bytes.view()); });
  });
  // The failure is kept as text, so that the result of tree.last is still collected and both
  // messages can go into one exception.
  std::string failed = failureOf([&] {
    if (copies.stepNumber > 0)
      WriteTreeStepFiles(state, copies.stepNumber, bytes);
  });
  const std::string lastFailed = last.get();
  if (!failed.empty() && !lastFailed.empty())
    failed += "\n\r";
  failed += lastFailed;
  if (!failed.empty())
    throw files::FileWriteError(failed);
}

} // namespace ql
