#pragma once

#include <filesystem>
#include <vector>

namespace ql {

struct MainState;
class Ui;
class EditDialogs;

// Files dropped on the main window from the desktop: one tree file is
// loaded (and recorded as a step), one article file lying directly in
// BaseDir opens the add-article dialog with its name; anything else is
// refused with a message.
void FilesDropped(MainState& state, Ui& ui, EditDialogs& dialogs,
                  const std::vector<std::filesystem::path>& files);

} // namespace ql
