#pragma once

#include "core/catalogue/tree_list.h"

#include <QAbstractItemModel>
#include <QTreeView>
#include <functional>

// Mirrors a core tree list for a Qt view. The core owns the nodes and their
// view state; index internal pointers are the nodes themselves. While the
// list is being rebuilt (a begin/end-update bracket, a clear) the model is
// detached: it shows no rows, so a view that paints or takes events in the
// meantime holds no node that the rebuild may free.
class TreeModel : public QAbstractItemModel, public ql::TreeListener {
public:
  TreeModel(ql::TreeList& list, QObject* parent);
  ~TreeModel() override;

  ql::TreeList& list() const { return list_; }
  ql::TreeNode* nodeOf(const QModelIndex& index) const;
  QModelIndex indexOf(const ql::TreeNode* node, int column = 0) const;
  void refreshNode(const ql::TreeNode* node);

  QModelIndex index(int row, int column, const QModelIndex& parent) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Told after the model has been reset, so the view can take the nodes'
  // expansion, selection and focus again.
  std::function<void()> onReset;
  std::function<void(ql::TreeNode*)> onExpansion;
  std::function<void()> onSelection;

private:
  void aboutToReset() override;
  void reset() override;
  void aboutToInsert(ql::TreeNode* parent, int row) override;
  void inserted() override;
  void aboutToRemove(ql::TreeNode* node) override;
  void removed() override;
  void valueChanged(ql::TreeNode* node) override;
  void expansionChanged(ql::TreeNode* node) override;
  void selectionChanged() override;

  ql::TreeList& list_;
  bool detached_ = false;
};

// tlMain or tlSearch: a tree view over the model that keeps expansion,
// selection, focus and the hot node in the core, with hot tracking and the
// header hints.
class TreeListView : public QTreeView {
public:
  TreeListView(ql::TreeList& list, QWidget* parent);
  TreeModel* treeModel() const { return model_; }
  // Takes the nodes' expansion, selection and focus from the core.
  void pullViewState();
  // Scrolls only to a row the core shows: Qt would open its collapsed
  // parents behind the core's back.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  // True when a title cell is narrower than its text and icon.
  bool titleCut(const QModelIndex& index) const;
  // A header click: column and whether Ctrl was held.
  std::function<void(int, bool)> onHeaderClick;
  // Dragging the selected nodes inside the view: the node under the mouse
  // (or none) and whether the drag started in this view; true accepts.
  std::function<bool(ql::TreeNode*, bool)> onDragOver;
  std::function<void(ql::TreeNode*)> onDrop;

protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void setHot(ql::TreeNode* node);
  void pushSelection();

  TreeModel* model_;
  bool syncing_ = false;
};
