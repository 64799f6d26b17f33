#pragma once

#include <string>
#include <string_view>

namespace ql {

struct MainState;
class Ui;
class FileDialogs;

// pnNote with its toolbar and the editor seNote. Texts are UTF-8, as the
// editor holds them.
class NoteView {
public:
  virtual ~NoteView() = default;
  virtual int panelHeight() const = 0;
  virtual void setPanelHeight(int height) = 0;
  virtual void showToolbar(bool shown) = 0;
  virtual std::string text() const = 0;
  // Replaces the text; this is not an edit.
  virtual void setText(const std::string& text) = 0;
  virtual bool modified() const = 0;
  virtual void setModified(bool modified) = 0;
  virtual void focusEditor() = 0;
};

// Every completed navigation: the panel collapses unless pinned and shows
// the page's note when it has one.
void UpdateNotePanel(MainState& state, NoteView& note, std::string_view location);
// The first show: collapsed unless pinned, toolbar hidden, add disabled.
void CollapseNotePanelAtStart(MainState& state, NoteView& note);

// acNoteAdd, the editor's change event and the note commands.
void NoteAdd(MainState& state, NoteView& note);
void NoteEdited(MainState& state, NoteView& note);
void NoteSave(MainState& state, Ui& ui, NoteView& note);
void NoteLoad(MainState& state, Ui& ui, FileDialogs& dialogs, NoteView& note);
void NoteDelete(MainState& state, Ui& ui, NoteView& note);

bool DelAllNotesEnabled(const MainState& state, bool treePanelShown);
void DelAllNotes(MainState& state, Ui& ui);

} // namespace ql
