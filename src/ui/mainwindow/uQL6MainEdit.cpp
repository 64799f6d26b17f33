/*
 * Connects the commands that change the catalogue tree, and takes files dropped on the window. The
 * handlers hand the window's state and its dialog ports to the catalogue functions, and they do so
 * inside runTreeCommand, so a new tree command should take the same path. Enabling goes the other
 * way: updateEditActions asks for the states in one call and copies them to the actions.
 */
#include "core/commands/catalogue/add_commands.h"
#include "core/commands/catalogue/article_properties.h"
#include "core/commands/catalogue/dropped_files.h"
#include "core/commands/catalogue/edit_actions.h"
#include "core/commands/catalogue/marks.h"
#include "core/commands/catalogue/move_command.h"
#include "core/commands/catalogue/rename_delete.h"
#include "core/commands/catalogue/tree_drag.h"
#include "ui/mainwindow/left_panel.h"
#include "ui/mainwindow/uQL6Main.h"

#include <QAction>
#include <QActionGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

void TfmQL6Main::connectEditHandlers() {
  // Two-state buttons of one group, all of which may be up.
  auto* marks = new QActionGroup(this);
  marks->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const ql::MarkAction& mark : ql::kMarkActions) {
    QAction* command = action(mark.command);
    command->setCheckable(true);
    marks->addAction(command);
    const std::string code(mark.mark);
    connect(command, &QAction::triggered, this, [this, code] {
      runTreeCommand([&] { ql::MarkSelected(state_, viewFacts(), code); });
      // Qt has already switched the button's check mark when triggered arrives. Setting the marks
      // again from the state makes the buttons show the result of the command, not just the click.
      prepareMarkMenu();
    });
  }

  connect(action(Command::AddCategory), &QAction::triggered, this, [this] {
    runTreeCommand([&] { ql::AddCategory(state_, ui_, editDialogs_, viewFacts()); });
  });
  connect(action(Command::AddArticle), &QAction::triggered, this, [this] {
    runTreeCommand([&] { ql::ShowAddArticleDialog(state_, ui_, editDialogs_, {}); });
  });
  connect(action(Command::ArticlesProperties), &QAction::triggered, this,
          [this] { runTreeCommand([&] { ql::ArticlesProperties(state_, ui_, editDialogs_); }); });
  connect(action(Command::DelArticleOrCat), &QAction::triggered, this,
          [this] { runTreeCommand([&] { ql::DeleteSelected(state_, ui_); }); });
  connect(action(Command::Move), &QAction::triggered, this, [this] {
    runTreeCommand([&] { ql::MoveSelected(state_, ui_, editDialogs_, textMeasure_); });
  });

  connect(leftPanel_, &LeftPanel::renameRequested, this, [this] {
    runTreeCommand([&] {
      // A negative result leaves editLevel_ as it was. The level matters later, as
      // captionBoxReturn passes it on with the text typed in the menu's title box.
      const int level = ql::RenameWithInputBox(state_, ui_, inputBox_);
      if (level >= 0)
        editLevel_ = level;
    });
  });
  connect(leftPanel_, &LeftPanel::treeMenuRequested, this, &TfmQL6Main::popupTreeMenu);
  connect(leftPanel_, &LeftPanel::statusFieldChanged, this, &TfmQL6Main::showStatusField);
  setAcceptDrops(true); // files from the desktop
}

void TfmQL6Main::updateEditActions() {
  const ql::EditActionStates states = ql::UpdateEditActions(state_, viewFacts());
  action(Command::AddCategory)->setEnabled(states.addCategory);
  action(Command::AddArticle)->setEnabled(states.addArticle);
  action(Command::Move)->setEnabled(states.move);
  action(Command::DelArticleOrCat)->setEnabled(states.delArticleOrCat.enabled);
  // The delete command's caption is set along with its enabling, because the text depends on the
  // state too.
  action(Command::DelArticleOrCat)->setText(QString::fromStdString(states.delArticleOrCat.caption));
  action(Command::ArticlesProperties)->setEnabled(states.articlesProperties);
  for (const ql::MarkAction& mark : ql::kMarkActions)
    action(mark.command)->setEnabled(states.checkMarks);
}

void TfmQL6Main::dragEnterEvent(QDragEnterEvent* event) {
  // Qt sends a drop only to a widget that accepted the drag on entry, so this test and the one in
  // dropEvent must agree.
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
  else
    QMainWindow::dragEnterEvent(event);
}

void TfmQL6Main::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) {
    QMainWindow::dropEvent(event);
    return;
  }
  // The paths are copied out now, because the event and its mime data are no longer valid when the
  // timer fires. The timer's handler holds its own copy of the list.
  std::vector<std::filesystem::path> files;
  for (const QUrl& url : event->mimeData()->urls())
    files.emplace_back(url.toLocalFile().toStdString());
  event->acceptProposedAction();
  // The drop is released first; the messages and dialogs follow.
  QTimer::singleShot(0, this, [this, files] {
    runTreeCommand([&] { ql::FilesDropped(state_, ui_, editDialogs_, files); });
  });
}
