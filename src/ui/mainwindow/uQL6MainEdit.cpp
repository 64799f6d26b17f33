#include "core/commands/catalogue/add_commands.h"
#include "core/commands/catalogue/article_properties.h"
#include "core/commands/catalogue/dropped_files.h"
#include "core/commands/catalogue/edit_actions.h"
#include "core/commands/catalogue/marks.h"
#include "core/commands/catalogue/move_command.h"
#include "core/commands/catalogue/rename_delete.h"
#include "core/commands/catalogue/tree_drag.h"
#include "core/text/cp1251.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/widgets/uTreeModel.h"

#include <QAction>
#include <QActionGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <exception>

namespace {

// Hands the events of one object to a function of the window, apart from
// the window's own application-wide filter.
class EventHook : public QObject {
public:
  EventHook(QObject* parent, std::function<bool(QEvent*)> handler)
      : QObject(parent), handler_(std::move(handler)) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override { return handler_(event); }

private:
  std::function<bool(QEvent*)> handler_;
};

} // namespace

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

  // tlMain: its keys, its context menu, dragging nodes onto new parents.
  tlMain->installEventFilter(
      new EventHook(tlMain, [this](QEvent* event) { return treeKey(event); }));
  tlMain->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tlMain, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popupTreeMenu(tlMain->viewport()->mapToGlobal(at)); });
  tlMain->setDragEnabled(true);
  tlMain->setAcceptDrops(true);
  tlMain->onDragOver = [this](ql::TreeNode* target, bool fromTree) {
    const ql::DragOverAnswer answer = ql::TreeDragOver(state_.tree, target, fromTree);
    if (answer.decided) {
      dragAccepted_ = answer.accept;
      showStatusField(answer.status);
    }
    return dragAccepted_;
  };
  tlMain->onDrop = [this](ql::TreeNode* target) {
    runTreeCommand([&] { ql::TreeDragDrop(state_, ui_, target); });
  };
  setAcceptDrops(true); // files from the desktop
}

ql::ViewFacts TfmQL6Main::viewFacts() const {
  ql::ViewFacts view;
  view.searchPageShown = nbMain->currentWidget() != pgMenu;
  view.leftPanelWidth = Splitter->sizes().value(0);
  view.treeVisible = pnLeft->isVisible() && tlMain->isVisible();
  view.captionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return view;
}

void TfmQL6Main::updateEditActions() {
  const ql::EditActionStates states = ql::UpdateEditActions(state_, viewFacts());
  action(Command::AddCategory)->setEnabled(states.addCategory);
  action(Command::AddArticle)->setEnabled(states.addArticle);
  action(Command::Move)->setEnabled(states.move);
  action(Command::DelArticleOrCat)->setEnabled(states.delArticleOrCat.enabled);
  action(Command::DelArticleOrCat)->setText(QString::fromStdString(states.delArticleOrCat.caption));
  action(Command::ArticlesProperties)->setEnabled(states.articlesProperties);
  for (const ql::MarkAction& mark : ql::kMarkActions)
    action(mark.command)->setEnabled(states.checkMarks);
}

bool TfmQL6Main::treeKey(QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return false;
  const auto* press = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers = press->modifiers();
  ql::TreeKey key = ql::TreeKey::Other;
  if (press->key() == Qt::Key_F2 && modifiers == Qt::NoModifier)
    key = ql::TreeKey::F2;
  else if (press->key() == Qt::Key_Menu)
    key = ql::TreeKey::ContextMenu;
  else if (press->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)
    key = ql::TreeKey::ShiftF10;
  switch (ql::TreeKeyDown(state_.tree, key, modifiers & Qt::ControlModifier,
                          modifiers & Qt::ShiftModifier)) {
  case ql::TreeKeyAction::Rename:
    runTreeCommand([&] {
      const int level = ql::RenameWithInputBox(state_, ui_, inputBox_);
      if (level >= 0)
        editLevel_ = level;
    });
    return true;
  case ql::TreeKeyAction::PopupMenu: {
    const QPoint corner = pnLeft->mapToGlobal(QPoint(0, 0));
    const ql::ScreenPoint at =
        ql::TreeMenuKeyPoint({corner.x(), corner.y()}, viewFacts().captionHeight);
    popupTreeMenu(QPoint(at.x, at.y));
    return true;
  }
  case ql::TreeKeyAction::OpenArticle: // Enter belongs to the viewer
  case ql::TreeKeyAction::None:
    break;
  }
  return false;
}

void TfmQL6Main::showStatusField(const ql::StatusField& field) {
  // The viewer shows the same field from its state; keep the two in step.
  state_.viewer.status.text = ql::text::fromUtf8(field.caption).value_or(std::string());
  state_.viewer.status.webIcon = false;
  pnStatusLarge->setText(QString::fromStdString(field.caption));
  pnStatusIcon->setVisible(field.image >= 0);
  if (field.image == ql::kRefusedDropImage)
    pnStatusIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
}

void TfmQL6Main::dragEnterEvent(QDragEnterEvent* event) {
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
  std::vector<std::filesystem::path> files;
  for (const QUrl& url : event->mimeData()->urls())
    files.emplace_back(url.toLocalFile().toStdString());
  event->acceptProposedAction();
  // The drop is released first; the messages and dialogs follow.
  QTimer::singleShot(0, this, [this, files] {
    runTreeCommand([&] { ql::FilesDropped(state_, ui_, editDialogs_, files); });
  });
}
