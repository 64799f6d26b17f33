/*
 * Holds two lists on a stack of pages, the article tree and the found articles, and turns clicks,
 * keys and drags on them into signals or tree commands. The constructor builds both pages first
 * and then connects the lists they created. Keys reach the panel through an EventHook on each
 * list, before the list's own handling. Edits of the tree go through runTreeEdit, which runs the
 * command under the guard, brings the views up to date and announces the change.
 */
#include "ui/mainwindow/left_panel.h"

#include "core/commands/catalogue/tree_display_commands.h"
#include "core/commands/catalogue/tree_menus.h"
#include "ui/mainwindow/layout_helpers.h"
#include "ui/widgets/uTreeModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Hands the events of one object to a function, apart from the window's
// own application-wide filter.
class EventHook : public QObject {
public:
  // The parent owns the hook. The handler may capture the panel, so the hook must be gone before
  // the panel's members are.
  EventHook(QObject* parent, std::function<bool(QEvent*)> handler)
      : QObject(parent), handler_(std::move(handler)) {}

protected:
  // A handler that returns true keeps the event from the watched object.
  bool eventFilter(QObject*, QEvent* event) override { return handler_(event); }

private:
  std::function<bool(QEvent*)> handler_;
};

// Covers the main and the keypad Enter. Ctrl or Shift rules it out; Alt does not.
bool plainEnter(const QKeyEvent* key) {
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  return enter && !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
}

} // namespace

LeftPanel::LeftPanel(ql::MainState& state, ql::Ui& ui, CommandGuard guard, QWidget* parent)
    : QWidget(parent), state_(state), ui_(ui), guard_(guard) {
  setObjectName(QStringLiteral("pnLeft"));
  nbMain = new QStackedWidget(this);
  nbMain->setObjectName(QStringLiteral("nbMain"));
  pgMenu = buildMenuPage();
  pgSearch = buildSearchPage();
  // The page added first becomes the current one, so the panel starts with the tree.
  nbMain->addWidget(pgMenu);
  nbMain->addWidget(pgSearch);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(nbMain);
  // An explicit minimum takes the place of the one the layout would ask for, so the panel can be
  // squeezed almost to nothing.
  setMinimumWidth(1);
  // Both connect methods use the lists made by the page builders, so they have to come after them.
  connectTree();
  connectResults();
}

// Taking the views apart sends them events (hide, focus) that must not reach
// a panel already half gone.
LeftPanel::~LeftPanel() {
  // Deleting a hook also takes it off its list. Left alone, the hooks would be deleted with their
  // lists by the QWidget destructor, after this panel's own members are gone.
  delete treeHook_;
  delete resultHook_;
}

QWidget* LeftPanel::buildMenuPage() {
  auto* sbGoToFounded =
      headerButton(QStringLiteral("sbGoToFounded"), QStringLiteral("Перейти к найденным статьям"),
                   QStyle::SP_ArrowRight, this);
  auto* sbHideMenuPanel2 =
      headerButton(QStringLiteral("sbHideMenuPanel2"), QStringLiteral("Скрыть список статей"),
                   QStyle::SP_TitleBarCloseButton, this);
  auto* caption = new QLabel(QStringLiteral("Архив статей"));
  caption->setObjectName(QStringLiteral("pnMainCpt"));
  tlMain = new TreeListView(state_.tree, this);
  tlMain->setObjectName(QStringLiteral("tlMain"));
  tlMain->header()->setSectionResizeMode(ql::ColTitle, QHeaderView::Stretch);
  // As wide as the widest count shown, so that no count is cut.
  tlMain->header()->setSectionResizeMode(ql::ColCount, QHeaderView::ResizeToContents);
  for (const int hidden : {ql::ColFileName, ql::ColState, ql::ColLook})
    tlMain->setColumnHidden(hidden, true);
  connect(sbHideMenuPanel2, &QToolButton::clicked, this, &LeftPanel::hideRequested);
  connect(sbGoToFounded, &QToolButton::clicked, this, &LeftPanel::foundListRequested);
  QWidget* page =
      stack({headerStrip(QStringLiteral("pnMainTop"), sbGoToFounded, caption, sbHideMenuPanel2),
             bandCaption(QStringLiteral("Архив статей")), tlMain});
  page->setObjectName(QStringLiteral("pgMenu"));
  return page;
}

QWidget* LeftPanel::buildSearchPage() {
  auto* sbBack = headerButton(QStringLiteral("sbBack"), QStringLiteral("Обратно к дереву статей"),
                              QStyle::SP_ArrowLeft, this);
  auto* sbHideMenuPanel =
      headerButton(QStringLiteral("sbHideMenuPanel"), QStringLiteral("Скрыть список статей"),
                   QStyle::SP_TitleBarCloseButton, this);
  auto* caption = new QLabel(QStringLiteral("Найденные статьи"));
  caption->setObjectName(QStringLiteral("pnSearchTitle"));
  tlSearch = new TreeListView(state_.found, this);
  tlSearch->setObjectName(QStringLiteral("tlSearch"));
  tlSearch->setRootIsDecorated(false);
  tlSearch->header()->setSectionResizeMode(ql::ColTitle, QHeaderView::Stretch);
  // Leaves column 0 as the one visible column of the results.
  for (int column = 1; column < ql::kColumnCount; ++column)
    tlSearch->setColumnHidden(column, true);
  pnFoundCount = new QLabel;
  pnFoundCount->setObjectName(QStringLiteral("pnFoundCount"));
  pnFoundCount->setFixedHeight(19);
  connect(sbHideMenuPanel, &QToolButton::clicked, this, &LeftPanel::hideRequested);
  connect(sbBack, &QToolButton::clicked, this, &LeftPanel::treeListRequested);
  QWidget* page =
      stack({headerStrip(QStringLiteral("pnSearchTop"), sbBack, caption, sbHideMenuPanel),
             bandCaption(QStringLiteral("Поиск статей")), tlSearch, pnFoundCount});
  page->setObjectName(QStringLiteral("pgSearch"));
  return page;
}

void LeftPanel::connectTree() {
  tlMain->onHeaderClick = [this](int column, bool ctrl) {
    ql::HeaderClickSort(state_, column, ctrl);
  };
  connect(tlMain, &QAbstractItemView::doubleClicked, this, &LeftPanel::articleOpenRequested);
  // Its keys, its context menu, dragging nodes onto new parents.
  treeHook_ = new EventHook(tlMain, [this](QEvent* event) { return treeKey(event); });
  tlMain->installEventFilter(treeHook_);
  tlMain->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tlMain, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A scrolling view reports the point in viewport coordinates, so the viewport does the
    // mapping; mapping from the list itself would be off by its header and frame.
    emit treeMenuRequested(tlMain->viewport()->mapToGlobal(at));
  });
  tlMain->setDragEnabled(true);
  tlMain->setAcceptDrops(true);
  tlMain->onDragOver = [this](ql::TreeNode* target, bool fromTree) {
    // An undecided answer leaves dragAccepted_ and the status as they were: if the last decided
    // answer was to accept, the drag stays accepted until another decision comes.
    const ql::DragOverAnswer answer = ql::TreeDragOver(state_.tree, target, fromTree);
    if (answer.decided) {
      dragAccepted_ = answer.accept;
      emit statusFieldChanged(answer.status);
    }
    return dragAccepted_;
  };
  tlMain->onDrop = [this](ql::TreeNode* target) {
    // Capturing target by reference is fine here, because runTreeEdit finishes the command before
    // it returns.
    runTreeEdit([&] { ql::TreeDragDrop(state_, ui_, target); });
  };
}

void LeftPanel::connectResults() {
  connect(tlSearch, &QAbstractItemView::doubleClicked, this, &LeftPanel::foundArticleOpenRequested);
  // The keys of tlSearch, seen before the view's own handling.
  resultHook_ = new EventHook(tlSearch, [this](QEvent* event) {
    // Releases are let through to the checks as well, because Ctrl+A acts on release.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress && plainEnter(key)) {
      // Returning true keeps the view from also treating Enter as its own activation key.
      emit foundArticleOpenRequested();
      return true;
    }
    // Ctrl+A selects everything when the key is released, not before.
    if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
      // Both the press and the release are swallowed, so the view's own select-all on press does
      // not run. Ctrl must still be down when A is released, or the check above does not match.
      if (event->type() == QEvent::KeyRelease)
        tlSearch->selectAll();
      return true;
    }
    return false;
  });
  tlSearch->installEventFilter(resultHook_);
  tlSearch->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tlSearch, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    emit resultMenuRequested(tlSearch->viewport()->mapToGlobal(at));
  });
}

// Enter is answered here directly. Other presses are translated to a TreeKey and TreeKeyDown
// decides what they mean; the result is true only when a signal was sent, and otherwise the list
// handles the key itself.
bool LeftPanel::treeKey(QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return false;
  const auto* press = static_cast<QKeyEvent*>(event);
  // Enter opens the article in the viewer.
  if (plainEnter(press)) {
    emit articleOpenRequested();
    return true;
  }
  const Qt::KeyboardModifiers modifiers = press->modifiers();
  // Keys that match nothing below are still passed on, as Other. F2 counts only without modifiers
  // and F10 only with Shift alone, while the Menu key counts with any modifiers.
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
    emit renameRequested();
    return true;
  case ql::TreeKeyAction::PopupMenu: {
    // A key press has no mouse position, so the menu's place is worked out from the panel's top
    // left corner on the screen and the height of a title bar.
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    const ql::ScreenPoint at = ql::TreeMenuKeyPoint(
        {corner.x(), corner.y()}, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    emit treeMenuRequested(QPoint(at.x, at.y));
    return true;
  }
  // Nothing to do for OpenArticle: Enter was handled before the switch and is not translated to a
  // TreeKey.
  case ql::TreeKeyAction::OpenArticle:
  case ql::TreeKeyAction::None:
    break;
  }
  return false;
}

bool LeftPanel::menuPageShown() const {
  return nbMain->currentWidget() == pgMenu;
}

void LeftPanel::showMenuPage(bool shown) {
  nbMain->setCurrentWidget(shown ? pgMenu : pgSearch);
}

void LeftPanel::setFoundCount(const QString& text) {
  pnFoundCount->setText(text);
}

// Both lists are refreshed, whichever page is showing.
void LeftPanel::pullViewState() {
  tlMain->pullViewState();
  tlSearch->pullViewState();
}

// A call with false needs a later one with true, or the lists stay unpainted.
void LeftPanel::setListUpdates(bool enabled) {
  tlSearch->setUpdatesEnabled(enabled);
  tlMain->setUpdatesEnabled(enabled);
}

void LeftPanel::focusVisibleList() {
  TreeListView* list = menuPageShown() ? tlMain : tlSearch;
  // A list that is not on the screen, for instance while the panel is hidden, does not take the
  // focus.
  if (list->isVisible()) {
    list->setFocus(Qt::OtherFocusReason);
    list->scrollTo(list->currentIndex());
  }
}

void LeftPanel::runTreeEdit(const std::function<void()>& command) {
  // The guard reports a std::exception from the command and returns, so the steps below also run
  // after a failed command and the views follow whatever it had already changed.
  guard_.run(command);
  pullViewState();
  // Comes after the views have caught up, and is skipped when no node has the focus.
  if (const ql::TreeNode* focused = state_.tree.focused())
    tlMain->scrollTo(tlMain->treeModel()->indexOf(focused));
  // Sent last, so receivers find the lists already up to date.
  emit treeChanged();
}
