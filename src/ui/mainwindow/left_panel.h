#pragma once

#include "core/commands/catalogue/tree_drag.h"
#include "core/state/main_state.h"
#include "ui/mainwindow/command_guard.h"

#include <QWidget>
#include <functional>

class QLabel;
class QStackedWidget;
class TreeListView;

// pnLeft, the left part of the main window: the notebook nbMain with the
// article tree (tlMain) and the result list (tlSearch), their keys, context
// menus and the dragging of nodes onto new parents. What it cannot decide
// alone it asks for with a signal, which the frame routes.
class LeftPanel : public QWidget {
  Q_OBJECT
public:
  LeftPanel(ql::MainState& state, ql::Ui& ui, CommandGuard guard, QWidget* parent = nullptr);
  ~LeftPanel() override;

  TreeListView* tree() const { return tlMain; }
  TreeListView* results() const { return tlSearch; }
  bool menuPageShown() const;
  void showMenuPage(bool shown);
  void setFoundCount(const QString& text);
  // Both views take the trees' state; the tree scrolls to its focused node.
  void pullViewState();
  // While a run rebuilds the lists the views keep their last picture.
  void setListUpdates(bool enabled);
  // The list on the visible page takes the focus and shows its current row.
  void focusVisibleList();
  // Runs a command that changes the tree; a file that cannot be written
  // abandons it with the error shown, and the views follow the tree either
  // way. treeChanged() follows.
  void runTreeEdit(const std::function<void()>& command);

signals:
  void treeChanged();
  void hideRequested();
  void foundListRequested();
  void treeListRequested();
  void articleOpenRequested();
  void foundArticleOpenRequested();
  void renameRequested();
  void treeMenuRequested(const QPoint& at);
  void resultMenuRequested(const QPoint& at);
  void statusFieldChanged(const ql::StatusField& field);

private:
  QWidget* buildMenuPage();
  QWidget* buildSearchPage();
  void connectTree();
  void connectResults();
  bool treeKey(QEvent* event);

  ql::MainState& state_;
  ql::Ui& ui_;
  CommandGuard guard_;
  bool dragAccepted_ = false;
  QStackedWidget* nbMain = nullptr;
  QWidget* pgMenu = nullptr;
  QWidget* pgSearch = nullptr;
  TreeListView* tlMain = nullptr;
  TreeListView* tlSearch = nullptr;
  QLabel* pnFoundCount = nullptr;
  // The views' key hooks call into this panel.
  QObject* treeHook_ = nullptr;
  QObject* resultHook_ = nullptr;
};
