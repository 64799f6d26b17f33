/*
 * Sorts a single dropped file by its extension: a tree file is loaded and recorded as a step, an
 * article file opens the add-article dialog, and other files get a message.
 */
#include "core/commands/catalogue/dropped_files.h"

#include "core/catalogue/article_file.h"
#include "core/commands/catalogue/add_commands.h"
#include "core/commands/history/tree_commands.h"
#include "core/commands/history/tree_steps.h"
#include "core/forms/edit_messages.h"
#include "core/state/main_state.h"
#include "core/text/title_key.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ql {
namespace {

// Entries are lower case with their dot, because the dropped file's extension is compared exactly
// after being lowered.
constexpr std::array<std::string_view, 6> kTreeExtensions = {".first", ".last", ".info",
                                                             ".day",   ".auto", ".tree"};
constexpr std::array<std::string_view, 6> kArticleExtensions = {".html", ".htm", ".shtml",
                                                                ".shtm", ".xml", ".mht"};

bool oneOf(const auto& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

void FilesDropped(MainState& state, Ui& ui, EditDialogs& dialogs,
                  const std::vector<std::filesystem::path>& files) {
  if (files.size() != 1) {
    ShowMessage(ui, msg::kOneFileAtATime);
    return;
  }
  const std::filesystem::path& file = files.front();
  std::string extension(text::trimmed(file.extension().string()));
  // Only A to Z are lowered: ".HTM" becomes ".htm", and other characters stay as they are.
  for (char& c : extension)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);

  if (oneOf(kTreeExtensions, extension)) {
    // Recorded like the load command, so that undo can still reach it.
    const std::string detail = SelectionDetail(state);
    // The selection detail is read before this call, while the state still holds the tree being
    // replaced.
    LoadTreeWithFallback(state, ui, file);
    RecordTreeStep(state, step::kLoadTree, detail);
  } else if (oneOf(kArticleExtensions, extension)) {
    // Only the bare name goes to the dialog, so a file from another folder could not be told apart
    // later.
    if (!LiesDirectlyInBase(state.baseDir, file))
      ShowMessage(ui, msg::kFileNotInBase, {file.filename().string(), BaseDirText(state.baseDir)});
    else
      ShowAddArticleDialog(state, ui, dialogs, file.filename().string());
  } else {
    ShowMessage(ui, msg::kUnusedFormat);
  }
}

} // namespace ql
