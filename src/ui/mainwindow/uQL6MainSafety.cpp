/*
 * Connects the undo, redo, load, save and clear commands of the tree and offers the history steps
 * in two submenus. The submenus are filled from state_ whenever they open, and a picked step runs
 * through runTreeCommand just as the plain commands do. updateSafetyActions looks the submenus up
 * by object name, so the names set in buildTreeHistoryMenus must stay the same there.
 */
#include "core/commands/history/tree_commands.h"
#include "core/commands/history/tree_steps.h"
#include "ui/mainwindow/left_panel.h"
#include "ui/mainwindow/uQL6Main.h"

#include <QAction>
#include <QMenu>

void TfmQL6Main::buildTreeHistoryMenus(QMenu* edit) {
  // The undo and redo items carry the steps they can go back or forward to.
  auto* back = new QMenu(QStringLiteral("Отменить &шаги"), edit);
  back->setObjectName(QStringLiteral("pmTreeHistoryBack"));
  auto* forward = new QMenu(QStringLiteral("Вернуть ш&аги"), edit);
  forward->setObjectName(QStringLiteral("pmTreeHistoryForward"));
  connect(back, &QMenu::aboutToShow, this, [this, back] { fillTreeHistoryMenu(back, true); });
  connect(forward, &QMenu::aboutToShow, this,
          [this, forward] { fillTreeHistoryMenu(forward, false); });
  // The item after redo is looked up before anything is inserted. Items A, redo, B become A, back,
  // redo, forward, B. If redo is the last item, value() returns null for the index past the end
  // and insertMenu appends.
  const QList<QAction*> items = edit->actions();
  QAction* afterRedo = items.value(items.indexOf(action(Command::TreeRedo)) + 1);
  edit->insertMenu(action(Command::TreeRedo), back);
  edit->insertMenu(afterRedo, forward);
}

void TfmQL6Main::fillTreeHistoryMenu(QMenu* menu, bool back) {
  // clear() also deletes the actions that the menu owns, and their connections with them, so old
  // entries do not pile up.
  menu->clear();
  const auto items = back ? ql::TreeHistoryBackItems(state_) : ql::TreeHistoryForwardItems(state_);
  for (const auto& item : items) {
    QAction* step = menu->addAction(QString::fromStdString(item.caption));
    // The number is copied because the list of items is gone by the time an entry is picked.
    const int number = item.number;
    connect(step, &QAction::triggered, this, [this, back, number] {
      runTreeCommand([&] {
        if (back)
          ql::GoBackBeforeStep(state_, ui_, number);
        else
          ql::GoForwardToStep(state_, ui_, number);
      });
    });
  }
}

void TfmQL6Main::connectSafetyHandlers() {
  connect(action(Command::TreeUndo), &QAction::triggered, this,
          [this] { runTreeCommand([&] { ql::TreeUndo(state_, ui_); }); });
  connect(action(Command::TreeRedo), &QAction::triggered, this,
          [this] { runTreeCommand([&] { ql::TreeRedo(state_, ui_); }); });
  connect(action(Command::TreeLoad), &QAction::triggered, this,
          [this] { runTreeCommand([&] { ql::TreeLoad(state_, ui_, fileDialogs_); }); });
  connect(action(Command::TreeSave), &QAction::triggered, this,
          [this] { runTreeCommand([&] { ql::TreeSave(state_, ui_, fileDialogs_); }); });
  connect(action(Command::TreeClear), &QAction::triggered, this,
          [this] { runTreeCommand([&] { ql::TreeClear(state_, ui_); }); });
}

void TfmQL6Main::updateSafetyActions(bool treePanelShown) {
  action(Command::TreeUndo)->setEnabled(ql::TreeUndoEnabled(state_, treePanelShown));
  action(Command::TreeRedo)->setEnabled(ql::TreeRedoEnabled(state_, treePanelShown));
  action(Command::TreeLoad)->setEnabled(ql::TreeLoadEnabled(state_, treePanelShown));
  action(Command::TreeSave)->setEnabled(ql::TreeSaveEnabled(state_, treePanelShown));
  action(Command::TreeClear)->setEnabled(ql::TreeClearEnabled(state_, treePanelShown));
  // findChild returns null until the submenus are built, and their part is then skipped. A submenu
  // is enabled only when it has at least one step to offer and the tree panel is shown.
  if (QMenu* back = findChild<QMenu*>(QStringLiteral("pmTreeHistoryBack")))
    back->menuAction()->setEnabled(!ql::TreeHistoryBackItems(state_).empty() && treePanelShown);
  if (QMenu* forward = findChild<QMenu*>(QStringLiteral("pmTreeHistoryForward")))
    forward->menuAction()->setEnabled(!ql::TreeHistoryForwardItems(state_).empty() &&
                                      treePanelShown);
}
