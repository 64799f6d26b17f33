/*
 * Rebuilds the article tree from a backup after the start could not load it. RecoverTree collects
 * the candidates, runs the dialog over a session and turns the session's result into a go-on or an
 * end of the program. The session changes the main state only in a successful restore, so failed
 * attempts can be repeated with other copies. A start that continues without a restore gets an
 * emptied tree.
 */
#include "core/commands/history/recovery.h"

#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_select.h"
#include "core/history/snapshot_files.h"
#include "core/state/main_state.h"

namespace ql {
namespace {

// "Копия за dd.mm.yyyy" from the fixed positions of tree_yyyymmdd.day.
// Positions count characters: a name on disk is UTF-8, and cutting a
// letter in two would put broken text into the list.
std::string dailyText(const std::string& name) {
  // `tree_` fills characters 0 to 4, so the year starts at 5, the month at 9 and the day at 11;
  // the text puts them in the order day, month, year.
  std::vector<std::size_t> starts; // byte offset of each character
  // UTF-8 continuation bytes have the top bits 10; all other bytes start a character.
  for (std::size_t i = 0; i < name.size(); ++i)
    if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80)
      starts.push_back(i);
  // Positions past the end give an empty string and a part that runs over is cut at the end, so a
  // short *.day name yields a text with gaps and not an out-of-range access.
  const auto at = [&](std::size_t pos, std::size_t count) {
    if (pos >= starts.size())
      return std::string();
    const std::size_t end = pos + count < starts.size() ? starts[pos + count] : name.size();
    return name.substr(starts[pos], end - starts[pos]);
  };
  return "Копия за " + at(11, 2) + "." + at(9, 2) + "." + at(5, 4);
}

} // namespace

// The order here is the order of the list, and restore() takes an index into it. Errors of the
// file checks go into `error`, so a file that cannot be examined is left out and nothing is
// thrown.
std::vector<RecoveryCandidate> RecoveryCandidates(const std::filesystem::path& baseDir) {
  std::vector<RecoveryCandidate> candidates;
  std::error_code error;
  const std::pair<const char*, const char*> fixed[] = {
      {kTreeFirst, "Первоначальный вид дерева"},
      {kTreeLast, "Успешная последняя загрузка"},
      {kTreeAuto, "Копия автосохранения"},
  };
  for (const auto& [file, text] : fixed)
    if (std::filesystem::is_regular_file(baseDir / file, error))
      candidates.push_back({text, baseDir / file});
  for (const auto& file : FilesWithExtension(baseDir, ".day"))
    candidates.push_back({dailyText(file.filename().string()), file});
  for (const auto& file : FilesWithExtension(baseDir, ".tree"))
    candidates.push_back({"Файл " + file.filename().string(), file});
  return candidates;
}

RestoreTreeSession::RestoreTreeSession(MainState& state, Ui& ui,
                                       std::vector<RecoveryCandidate> candidates)
    : state_(state), ui_(ui), candidates_(std::move(candidates)) {}

// An index outside the list, such as -1 for no choice, gives false without a message. A failed
// read leaves treeRestored() as it was, so an earlier success still counts.
bool RestoreTreeSession::restore(int index) {
  if (index < 0 || index >= static_cast<int>(candidates_.size()))
    return false;
  // Read into a scratch tree: a damaged copy must not spoil a tree that an
  // earlier restore brought back.
  TreeList copy;
  if (!LoadTreeFile(copy, candidates_[static_cast<std::size_t>(index)].file).ok) {
    ui_.message(MessageKind::Error,
                "Не получилось восстановить дерево статей!\n\r"
                "Попробуйте выбрать другую резервную копию!",
                MessageButtons::Ok, 78);
    return false;
  }
  state_.tree.takeNodesFrom(copy);
  ui_.message(MessageKind::Information, "Дерево статей было успешно восстановлено!",
              MessageButtons::Ok, 77);
  treeRestored_ = true;
  // The close may now write the tree; the flags are set only after a whole read, so a failed
  // attempt does not permit it.
  state_.saveTreeAtClose = true;
  RecountTree(state_.tree);
  state_.treeFileName = "tree.info";
  return true;
}

// Asks only while nothing has been restored. Unless the user answers OK, the outcome stays as it
// was and the window stays open.
bool RestoreTreeSession::ok() {
  if (!treeRestored_ && ui_.message(MessageKind::Confirmation,
                                    "Список статей не был восстановлен!\n\r"
                                    "Хотите заполнить дерево статей самостоятельно?",
                                    MessageButtons::OkCancel, 75) != MessageResult::Ok)
    return false;
  outcome_ = RestoreOutcome::Continue;
  return true;
}

// Ends the program even after a successful restore. The outcome also starts as EndProgram, so a
// dialog that closes without ok() or cancel() has the same effect.
void RestoreTreeSession::cancel() {
  outcome_ = RestoreOutcome::EndProgram;
}

RestoreOutcome RecoverTree(MainState& state, Ui& ui, RestoreTreeDialog& dialog) {
  auto candidates = RecoveryCandidates(state.baseDir);
  if (candidates.empty()) {
    ui.message(MessageKind::Error,
               "В Н И М А Н И Е\n\r\n\rФайл, в котором находится список статей, повреждён!\n\r"
               "Программой не обнаружены резервные копии!\n\r"
               "Вы должны будете составить список статей заново!...",
               MessageButtons::Ok, 27);
    ClearTreeList(state.tree);
    return RestoreOutcome::Continue;
  }
  RestoreTreeSession session(state, ui, std::move(candidates));
  dialog.run(session);
  // OK without a restore means an empty tree to fill by hand, so whatever the failed load left
  // behind is cleared. With EndProgram the tree is left alone.
  if (session.outcome() == RestoreOutcome::Continue && !session.treeRestored())
    ClearTreeList(state.tree);
  return session.outcome();
}

} // namespace ql
