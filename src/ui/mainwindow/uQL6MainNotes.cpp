/*
 * Sets up the note editor under the page and ties its commands to the shared state. Typing and the
 * note commands call ql functions that work on state_, mostly through noteView_, and
 * updateNoteActions later copies the resulting flags to the actions. noteView_ is made first
 * because the handlers dereference it when they run.
 */
#include "core/commands/viewer/notes.h"
#include "ui/mainwindow/uQL6Main.h"

#include <QAction>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <QWidget>

void TfmQL6Main::buildNotes() {
  noteView_ = std::make_unique<NotePanelView>(SplitterNote, dxDockNote, seNote);
  // An explicit minimum takes the place of the larger one the contents would ask for, so the
  // splitter can shrink the panel this far.
  pnNote->setMinimumHeight(ql::kCollapsedNoteHeight);
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::TypeWriter);
  // setFamilies replaces the family given to the constructor, so Courier New is named again, with
  // the system's fixed font as the fallback.
  mono.setFamilies({QStringLiteral("Courier New"),
                    QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
  seNote->setFont(mono);
  seNote->setFrameShape(QFrame::NoFrame);
  seNote->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The pin button sits at the right end of the note toolbar.
  auto* spacer = new QWidget;
  // The empty widget takes up all spare width in front of the pin action.
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  dxDockNote->insertWidget(action(Command::NoteLockPanel), spacer);
  dxDockNote->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  connect(seNote, &QPlainTextEdit::textChanged, this, [this] {
    ql::NoteEdited(state_, *noteView_);
    scheduleUpdate();
  });
  connect(action(Command::NoteAdd), &QAction::triggered, this,
          [this] { runViewerCommand([&] { ql::NoteAdd(state_, *noteView_); }); });
  connect(action(Command::NoteSave), &QAction::triggered, this,
          [this] { runViewerCommand([&] { ql::NoteSave(state_, ui_, *noteView_); }); });
  connect(action(Command::NoteLoad), &QAction::triggered, this, [this] {
    runViewerCommand([&] { ql::NoteLoad(state_, ui_, fileDialogs_, *noteView_); });
  });
  connect(action(Command::NoteDelete), &QAction::triggered, this,
          [this] { runViewerCommand([&] { ql::NoteDelete(state_, ui_, *noteView_); }); });
  connect(action(Command::NoteLockPanel), &QAction::toggled, this,
          [this](bool pinned) { state_.viewer.note.pinned = pinned; });
  connect(action(Command::DelAllNotes), &QAction::triggered, this,
          [this] { runViewerCommand([&] { ql::DelAllNotes(state_, ui_); }); });
}

void TfmQL6Main::showNoteState() {
  // Without the blocker setChecked would emit toggled and run the handler that writes the flag
  // back into the state.
  const QSignalBlocker quiet(action(Command::NoteLockPanel));
  action(Command::NoteLockPanel)->setChecked(state_.viewer.note.pinned);
}

void TfmQL6Main::updateNoteActions(bool treePanelShown) {
  const ql::NoteState& note = state_.viewer.note;
  action(Command::NoteAdd)->setEnabled(note.addEnabled);
  action(Command::NoteSave)->setEnabled(note.saveEnabled);
  action(Command::NoteDelete)->setEnabled(note.deleteEnabled);
  action(Command::DelAllNotes)->setEnabled(ql::DelAllNotesEnabled(state_, treePanelShown));
}
