#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ql {

struct MainState;
class Ui;

struct RecoveryCandidate {
  std::string text; // as the list shows it, UTF-8
  std::filesystem::path file;
};

// tree.first, tree.last, tree.auto, the daily copies and the *.tree
// backups of the folder, each only when it exists.
std::vector<RecoveryCandidate> RecoveryCandidates(const std::filesystem::path& baseDir);

enum class RestoreOutcome { Continue = 1, EndProgram = 2 };

// What the recovery dialog's buttons do; the window only shows it.
class RestoreTreeSession {
public:
  RestoreTreeSession(MainState& state, Ui& ui, std::vector<RecoveryCandidate> candidates);

  const std::vector<RecoveryCandidate>& candidates() const { return candidates_; }
  // btRestore. False when the copy could not be read; the window then
  // puts the focus into the list and drops it down.
  bool restore(int index);
  // btOk. True when the window closes.
  bool ok();
  // btCancel, or closing the window.
  void cancel();

  bool treeRestored() const { return treeRestored_; }
  RestoreOutcome outcome() const { return outcome_; }

private:
  MainState& state_;
  Ui& ui_;
  std::vector<RecoveryCandidate> candidates_;
  bool treeRestored_ = false;
  RestoreOutcome outcome_ = RestoreOutcome::EndProgram;
};

// Shows the recovery dialog modally over a session.
class RestoreTreeDialog {
public:
  virtual ~RestoreTreeDialog() = default;
  virtual void run(RestoreTreeSession& session) = 0;
};

// After a failed start-up load: offers the copies, or reports that there
// are none and continues with an empty tree. EndProgram means the program
// ends without its close sequence.
RestoreOutcome RecoverTree(MainState& state, Ui& ui, RestoreTreeDialog& dialog);

} // namespace ql
