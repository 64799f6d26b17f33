/*
 * Shows a TreeList in a Qt tree view and keeps the two in step. The model listens to the list and
 * turns its notices into Qt's row, data and reset signals; its indexes carry the node pointers
 * themselves. The view sends the user's expansion, selection and focus to the list and takes the
 * list's own changes back through callbacks. The syncing_ flag marks a transfer in progress, so
 * that one direction does not set off the other. While the list is rebuilt, the detached_ flag
 * makes the model look empty.
 */
#include "ui/widgets/uTreeModel.h"

#include "core/catalogue/tree_ops.h"
#include "core/text/cp1251.h"
#include "ui/widgets/uTreeIcons.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

using ql::TreeNode;

namespace {

// What a drag of tree nodes carries: the nodes are the list's selection.
const QString kNodesFormat = QStringLiteral("application/x-quillora-tree-nodes");

} // namespace

TreeModel::TreeModel(ql::TreeList& list, QObject* parent)
    : QAbstractItemModel(parent), list_(list) {
  // The destructor takes the listener off again through the same list, so the list must outlive
  // the model.
  list_.setListener(this);
}

TreeModel::~TreeModel() {
  list_.setListener(nullptr);
}

// Null stands for the invisible root, and is also the answer for every index during a rebuild,
// when stored pointers may no longer be valid.
TreeNode* TreeModel::nodeOf(const QModelIndex& index) const {
  if (detached_ || !index.isValid())
    return nullptr;
  return static_cast<TreeNode*>(index.internalPointer());
}

QModelIndex TreeModel::indexOf(const TreeNode* node, int column) const {
  if (detached_ || node == nullptr)
    return {};
  // The row is asked of the node, so it is right only while the node is linked in the tree. The
  // const is dropped because nodeOf returns nodes that can be changed.
  return createIndex(node->index(), column, const_cast<TreeNode*>(node));
}

void TreeModel::refreshNode(const TreeNode* node) {
  if (node != nullptr)
    emit dataChanged(indexOf(node, 0), indexOf(node, ql::kColumnCount - 1));
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (detached_)
    return {};
  // An invalid parent gives a null node, for which the list answers with its top level.
  TreeNode* child = list_.childOf(nodeOf(parent), row);
  if (child == nullptr || column < 0 || column >= ql::kColumnCount)
    return {};
  return createIndex(row, column, child);
}

QModelIndex TreeModel::parent(const QModelIndex& child) const {
  const TreeNode* node = nodeOf(child);
  // A top node has a null parent, which indexOf turns into the invalid index Qt expects for the
  // root.
  return node == nullptr ? QModelIndex() : indexOf(node->parent());
}

int TreeModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only column 0 has children; other columns of a row must report none.
  if (detached_ || parent.column() > 0)
    return 0;
  return list_.childCountOf(nodeOf(parent));
}

int TreeModel::columnCount(const QModelIndex&) const {
  return ql::kColumnCount;
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
  const TreeNode* node = nodeOf(index);
  if (node == nullptr)
    return {};
  const int column = index.column();
  switch (role) {
  case Qt::DisplayRole:
    // Node values need converting to UTF-8 first, unlike the captions in headerData.
    return QString::fromStdString(ql::text::toUtf8(node->value(column)));
  case Qt::DecorationRole:
    if (column == ql::ColTitle)
      return TreeIcon(ql::NodeImageIndex(list_, *node));
    return {};
  case Qt::ForegroundRole:
    if (column == ql::ColCount)
      return QColor(Qt::gray);
    // Only the row under the mouse is coloured, and only if it is an article or the list is flat;
    // the same rule decides the hand cursor in mouseMoveEvent.
    if (column == ql::ColTitle && node == list_.hot() &&
        (list_.flat() || node->level() == ql::kArticleLevel))
      return TreeHighlightText();
    return {};
  case Qt::TextAlignmentRole:
    if (column == ql::ColCount)
      return Qt::AlignCenter;
    return {};
  case Qt::ToolTipRole:
    if (column == ql::ColTitle)
      return QString::fromStdString(ql::text::toUtf8(node->value(column)));
    return {};
  default:
    return {};
  }
}

QVariant TreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  return QString::fromUtf8(list_.caption(section));
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const {
  // There is no drop flag, because the view handles drops itself in its drag and drop events.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                         : Qt::NoItemFlags;
}

// A reset bracket of Qt's own must not stay open while the rebuild runs:
// the rebuild may process events, and views keep the old nodes until the
// bracket ends. Both ends are therefore complete resets.
void TreeModel::aboutToReset() {
  beginResetModel();
  // Set inside the bracket, so that views asking again at its end find no rows and drop their old
  // indexes.
  detached_ = true;
  endResetModel();
}

void TreeModel::reset() {
  beginResetModel();
  detached_ = false;
  endResetModel();
  // Called after the bracket has ended, when the views know the new rows and can take expansion
  // and selection.
  if (onReset)
    onReset();
}

void TreeModel::aboutToInsert(TreeNode* parent, int row) {
  // Must run before the list changes, and be followed by inserted(); a null parent means a top
  // row.
  beginInsertRows(indexOf(parent), row, row);
}

void TreeModel::inserted() {
  endInsertRows();
}

void TreeModel::aboutToRemove(TreeNode* node) {
  // The node is still linked here, so its parent and position can be asked; after the removal they
  // could not be relied on.
  beginRemoveRows(indexOf(node->parent()), node->index(), node->index());
}

void TreeModel::removed() {
  endRemoveRows();
}

void TreeModel::valueChanged(TreeNode* node) {
  refreshNode(node);
}

void TreeModel::expansionChanged(TreeNode* node) {
  refreshNode(node);
  if (onExpansion)
    onExpansion(node);
}

void TreeModel::selectionChanged() {
  if (onSelection)
    onSelection();
}

TreeListView::TreeListView(ql::TreeList& list, QWidget* parent)
    : QTreeView(parent), model_(new TreeModel(list, this)) {
  // Comes before the connections below, since setModel gives the view a new selection model.
  setModel(model_);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMouseTracking(true);
  // Lets the view measure one row for all, which matters in a big tree.
  setUniformRowHeights(true);
  setSortingEnabled(false);
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(false);
  header()->setStretchLastSection(false);
  header()->installEventFilter(this);
  viewport()->setMouseTracking(true);

  // Selected rows: window background, text in the lightened highlight.
  QPalette colours = palette();
  // The selection bar takes the background colour and so disappears; only the text colour marks
  // selected rows.
  colours.setColor(QPalette::Highlight, colours.color(QPalette::Base));
  colours.setColor(QPalette::HighlightedText, TreeHighlightText());
  setPalette(colours);

  connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (onHeaderClick)
      onHeaderClick(section, QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
  });
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    // With syncing_ set, the row was opened by the program from the list's own state, and telling
    // the list again would be an echo.
    if (!syncing_)
      model_->list().expand(model_->nodeOf(index), false);
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    if (!syncing_)
      model_->list().collapse(model_->nodeOf(index), false);
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!syncing_)
      pushSelection();
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            if (syncing_)
              return;
            TreeNode* node = model_->nodeOf(current);
            // The flag covers setFocused alone: a notice from the list during that call must not
            // pull the state back while the view is still changing its current row.
            syncing_ = true;
            model_->list().setFocused(node);
            syncing_ = false;
            if (node != nullptr)
              ql::StoreNodeImage(model_->list(), *node);
            // On the first move there is no previous row; nodeOf then gives null and nothing is
            // refreshed.
            model_->refreshNode(model_->nodeOf(previous));
          });
  model_->onReset = [this] { pullViewState(); };
  model_->onExpansion = [this](TreeNode* node) {
    if (syncing_)
      return;
    syncing_ = true;
    // setExpanded emits expanded or collapsed, which the flag keeps from going back to the list.
    setExpanded(model_->indexOf(node), node->expanded());
    syncing_ = false;
  };
  model_->onSelection = [this] {
    if (!syncing_)
      pullViewState();
  };
}

// Copies the list's expansion, selection and focus into the view. It only opens rows and closes
// none, which is enough after a reset, when the view starts with all of them closed.
void TreeListView::pullViewState() {
  syncing_ = true;
  ql::TreeList& list = model_->list();
  // Only the levels above the articles hold children: the articles, nearly
  // every node of a big tree, need no look.
  const auto pullExpansion = [&](TreeNode* node) {
    if (node->expanded())
      setExpanded(model_->indexOf(node), true);
  };
  for (int c = 0; c < list.topCount(); ++c) {
    TreeNode* category = list.top(c);
    pullExpansion(category);
    for (int s = 0; s < category->childCount(); ++s)
      pullExpansion(category->child(s));
  }
  QItemSelection selection;
  for (int i = 0; i < list.selectedCount(); ++i) {
    const QModelIndex index = model_->indexOf(list.selected(i));
    // The range covers all the columns, because selectedRows in pushSelection returns only rows
    // selected in full.
    selection.select(index, model_->indexOf(list.selected(i), ql::kColumnCount - 1));
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves the focus without touching the selection just made.
  selectionModel()->setCurrentIndex(model_->indexOf(list.focused()), QItemSelectionModel::NoUpdate);
  syncing_ = false;
}

void TreeListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  const TreeNode* node = model_->nodeOf(index);
  // The base class would open closed parents to reach the row. A row hidden below a closed node is
  // therefore not scrolled to, and the user's collapsed branches stay collapsed.
  for (const TreeNode* parent = node ? node->parent() : nullptr; parent; parent = parent->parent())
    if (!parent->expanded())
      return;
  QTreeView::scrollTo(index, hint);
}

void TreeListView::pushSelection() {
  // The list is emptied and filled again node by node; without the flag, a notice in between would
  // copy the half-filled selection back over the view's.
  syncing_ = true;
  ql::TreeList& list = model_->list();
  list.clearSelection();
  for (const QModelIndex& index : selectionModel()->selectedRows())
    list.select(model_->nodeOf(index));
  syncing_ = false;
}

void TreeListView::setHot(TreeNode* node) {
  ql::TreeList& list = model_->list();
  TreeNode* old = list.hot();
  // Mouse moves within one row end here and cause no repaint.
  if (old == node)
    return;
  // Has to come before the refreshes, because data() compares each node with the list's hot one.
  // Either node may be null, which refreshNode ignores.
  list.setHot(node);
  model_->refreshNode(old);
  model_->refreshNode(node);
}

void TreeListView::mouseMoveEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  TreeNode* node = model_->nodeOf(index);
  setHot(node);
  const bool article =
      node != nullptr && (model_->list().flat() || node->level() == ql::kArticleLevel);
  viewport()->setCursor(article && index.column() == ql::ColTitle ? Qt::PointingHandCursor
                                                                  : Qt::ArrowCursor);
  QTreeView::mouseMoveEvent(event);
}

void TreeListView::leaveEvent(QEvent* event) {
  // No move event arrives once the mouse has left, so the last row would stay highlighted.
  setHot(nullptr);
  QTreeView::leaveEvent(event);
}

bool TreeListView::titleCut(const QModelIndex& index) const {
  if (!index.isValid() || index.column() != ql::ColTitle)
    return false;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // The hint is the width the delegate needs for icon and text; visualRect is what the column has
  // left after the indentation. A title needing 240 pixels in a cell of 200 is cut.
  return itemDelegateForIndex(index)->sizeHint(option, index).width() > visualRect(index).width();
}

bool TreeListView::viewportEvent(QEvent* event) {
  // A row's hint is its whole title, shown only where the title is cut.
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (titleCut(index))
      QToolTip::showText(help->globalPos(), index.data(Qt::ToolTipRole).toString(), viewport(),
                         visualRect(index));
    else
      QToolTip::hideText();
    // Taking the event here keeps the base class from showing the hint for titles that fit.
    return true;
  }
  return QTreeView::viewportEvent(event);
}

bool TreeListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == header() && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const int section = header()->logicalIndexAt(help->pos());
    // Right of the last section there is no column, and so no hint.
    if (section < 0)
      return true;
    QToolTip::showText(help->globalPos(),
                       section == ql::ColTitle ? QStringLiteral("Названия категорий и статей")
                                               : QStringLiteral("Количество вложений"),
                       header());
    return true;
  }
  return QTreeView::eventFilter(watched, event);
}

// Replaces the base version, which would remove the dragged rows from the model after a move; here
// the onDrop handler does all the work. Without a handler no drag starts.
void TreeListView::startDrag(Qt::DropActions) {
  if (!onDrop)
    return;
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  // The data is empty: the format name alone tells the drop side that tree nodes are coming.
  data->setData(kNodesFormat, QByteArray());
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction);
}

void TreeListView::dragEnterEvent(QDragEnterEvent* event) {
  // Only the format is checked on entry; whether a particular row takes the nodes is decided at
  // each move.
  if (onDragOver && event->mimeData()->hasFormat(kNodesFormat))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TreeListView::dragMoveEvent(QDragMoveEvent* event) {
  if (!onDragOver || !event->mimeData()->hasFormat(kNodesFormat)) {
    event->ignore();
    return;
  }
  TreeNode* target = model_->nodeOf(indexAt(event->position().toPoint()));
  // The target is null over empty space. The second argument tells a drag within this view from
  // one that began elsewhere.
  if (onDragOver(target, event->source() == this)) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void TreeListView::dropEvent(QDropEvent* event) {
  if (!onDrop || !event->mimeData()->hasFormat(kNodesFormat)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::MoveAction);
  // The event is answered before the handler runs, as the handler may change the tree. A drop
  // below the last row passes null.
  event->accept();
  onDrop(model_->nodeOf(indexAt(event->position().toPoint())));
}
