/*
 * Joins the frame and the viewer pane in both directions. Actions are connected straight to slots
 * of the pane, and the pane's signals come back to refresh the window title, the status bar and
 * the enabled states. showViewerState reads state_.viewer instead of asking the pane, so the state
 * must be complete before stateChanged is emitted. The pane, the left panel and the actions must
 * exist before the handlers are connected.
 */
#include "core/commands/viewer/font_size.h"
#include "core/commands/viewer/navigation.h"
#include "core/commands/viewer/notes.h"
#include "core/text/cp1251.h"
#include "ui/mainwindow/left_panel.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/mainwindow/viewer_pane.h"
#include "ui/qt/qt_browser.h"
#include "ui/widgets/uTreeIcons.h"
#include "ui/widgets/uTreeModel.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSplitter>

// The viewer's commands go to the viewer pane; the frame keeps the window
// title, the status bar and the enabled state of the actions.
void TfmQL6Main::connectViewerHandlers() {
  // Takes slots without arguments only. With viewer_ as the receiver, Qt drops the connection when
  // the pane is destroyed.
  const auto route = [this](Command command, void (ViewerPane::*slot)()) {
    connect(action(command), &QAction::triggered, viewer_, slot);
  };
  route(Command::Back, &ViewerPane::goBack);
  route(Command::Forward, &ViewerPane::goForward);
  route(Command::Stop, &ViewerPane::stop);
  route(Command::Refresh, &ViewerPane::refresh);
  route(Command::GoAddress, &ViewerPane::goToAddress);
  route(Command::Blank, &ViewerPane::openBlankPage);
  route(Command::FontSizeUp, &ViewerPane::fontSizeUp);
  route(Command::FontSizeDown, &ViewerPane::fontSizeDown);
  route(Command::SearchInArticlesText, &ViewerPane::openFindBar);
  route(Command::SaveHTML, &ViewerPane::savePage);
  route(Command::Print, &ViewerPane::printPage);
  route(Command::Source, &ViewerPane::showPageSource);
  route(Command::BrowserOptions, &ViewerPane::editBrowserOptions);
  route(Command::NoteAdd, &ViewerPane::addNote);
  route(Command::NoteSave, &ViewerPane::saveNote);
  route(Command::NoteLoad, &ViewerPane::loadNote);
  route(Command::NoteDelete, &ViewerPane::deleteNote);
  route(Command::DelAllNotes, &ViewerPane::deleteAllNotes);
  // Not passed through route because toggled hands the new checked state to the slot.
  connect(action(Command::NoteLockPanel), &QAction::toggled, viewer_, &ViewerPane::setNotePinned);
  connect(leftPanel_, &LeftPanel::articleOpenRequested, viewer_, &ViewerPane::openArticleFromTree);
  action(Command::Blank)->setIcon(LocationIconOf(ql::LocationIcon::Blank, style()));

  connect(viewer_, &ViewerPane::stateChanged, this, &TfmQL6Main::showViewerState);
  connect(viewer_, &ViewerPane::noteEdited, this, &TfmQL6Main::scheduleUpdate);
  connect(viewer_, &ViewerPane::notePanelMoved, this, &TfmQL6Main::alignProgressWithTree);
  connect(viewer_, &ViewerPane::pageOpened, this, &TfmQL6Main::followOpenedPage);
}

void TfmQL6Main::followOpenedPage(bool synced) {
  // The panel takes over the new state first, so that the focus goes to a list which already shows
  // it.
  leftPanel_->pullViewState();
  if (synced)
    leftPanel_->focusVisibleList();
}

void TfmQL6Main::showViewerState() {
  const ql::ViewerState& viewer = state_.viewer;
  setWindowTitle(ql::LocationToQString(viewer.caption));
  viewer_->showAddress();
  // The status text is held in the program's code page and has to become UTF-8 before Qt can take
  // it.
  pnStatusLarge->setText(QString::fromStdString(ql::text::toUtf8(viewer.status.text)));
  pnStatusIcon->setVisible(viewer.status.webIcon);
  if (viewer.status.webIcon)
    pnStatusIcon->setPixmap(LocationIconOf(ql::LocationIcon::Web, style()).pixmap(16, 16));
  const bool progress = viewer.status.progressShown;
  // The counts and the progress bar take turns in the status bar.
  for (QLabel* count : {pnCatsCount, pnSubCatsCount, pnArticlesCount})
    count->setVisible(!progress);
  pnProgress->setVisible(progress);
  if (progress) {
    // A maximum of 0 would give the range 0 to 0, which QProgressBar draws as an endless busy bar,
    // so the upper end is at least 1.
    pnProgress->setRange(0, std::max(1, viewer.status.maximum));
    pnProgress->setValue(viewer.status.position);
    // The bar ends one pixel short of the left pane: 250 gives 249. For a collapsed pane 0 - 1
    // would be negative, so the width stays at 1.
    pnProgress->setFixedWidth(std::max(1, Splitter->sizes().value(0) - 1));
  }
  {
    // Without the blocker setChecked would emit toggled and call setNotePinned, although the state
    // is only being shown here.
    const QSignalBlocker quiet(action(Command::NoteLockPanel));
    action(Command::NoteLockPanel)->setChecked(state_.viewer.note.pinned);
  }
  scheduleUpdate();
}

// Only the deletion of all notes depends on the tree panel; the other states follow from state_
// alone.
void TfmQL6Main::updateViewerActions(bool treePanelShown) {
  action(Command::Back)->setEnabled(ql::BackEnabled(state_));
  action(Command::Forward)->setEnabled(ql::ForwardEnabled(state_));
  const ql::NoteState& note = state_.viewer.note;
  action(Command::NoteAdd)->setEnabled(note.addEnabled);
  action(Command::NoteSave)->setEnabled(note.saveEnabled);
  action(Command::NoteDelete)->setEnabled(note.deleteEnabled);
  action(Command::DelAllNotes)->setEnabled(ql::DelAllNotesEnabled(state_, treePanelShown));
  const bool fontSize = ql::FontSizeEnabled(state_);
  action(Command::FontSizeUp)->setEnabled(fontSize);
  action(Command::FontSizeDown)->setEnabled(fontSize);
}
