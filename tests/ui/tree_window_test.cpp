#include "core/catalogue/tree_ops.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/tree_builder.h"
#include "ui/mainwindow/left_panel.h"
#include "ui/widgets/uTreeIcons.h"
#include "ui/widgets/uTreeModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QTest>
#include <QToolTip>

using ql::TreeNode;

namespace {

const std::string kLongTitle =
    "Сбалансированные деревья поиска: повороты, высота и удаление узлов без рекурсии";

// The left panel alone, over a tree of one category, one subcategory of
// 1085 articles (one with a long title) and a second category.
struct Panel {
  Panel() : panel(state, ui, CommandGuard(state, ui, system)) {
    std::vector<ql::test::ArticleSpec> articles{{kLongTitle, "long.html"}};
    for (int i = 1; i < 1085; ++i)
      articles.emplace_back("Статья " + std::to_string(i), "a" + std::to_string(i) + ".html");
    ql::test::buildTree(state.tree, {{"Алгоритмы", {{"Деревья", articles}}}, {"Сети", {}}});
    panel.resize(270, 400);
    panel.show();
  }
  TreeListView* view() const { return panel.tree(); }
  TreeModel* model() const { return panel.tree()->treeModel(); }
  TreeNode* category() const { return state.tree.top(0); }
  TreeNode* sub() const { return category()->child(0); }
  TreeNode* longArticle() const { return sub()->child(0); }
  QModelIndex indexOf(const TreeNode* node, int column = ql::ColTitle) const {
    return model()->indexOf(node, column);
  }
  bool shownWithIcon(const TreeNode* node, int plain) const {
    const qint64 shown = model()->data(indexOf(node), Qt::DecorationRole).value<QIcon>().cacheKey();
    return shown == TreeIcon(plain).cacheKey() || shown == TreeIcon(plain + 1).cacheKey();
  }
  // The current article, as after opening it from the tree.
  void openLongArticle() {
    state.tree.expand(category(), false);
    state.tree.expand(sub(), false);
    state.tree.clearSelection();
    state.tree.select(longArticle());
    state.tree.setFocused(longArticle());
    panel.pullViewState();
  }

  ql::MainState state;
  ql::test::ScriptedUi ui;
  ql::test::FakeSystem system;
  LeftPanel panel;
};

} // namespace

class TreeWindowTest : public QObject {
  Q_OBJECT

private slots:
  // Collapse all closes the branch of the current article too, and a
  // folder's icon follows its expansion in both directions.
  void collapseAllClosesEveryBranch() {
    Panel run;
    QVERIFY(QTest::qWaitForWindowExposed(&run.panel));
    run.openLongArticle();
    QVERIFY(run.view()->isExpanded(run.indexOf(run.sub())));
    QVERIFY(run.shownWithIcon(run.sub(), 2));

    run.state.tree.fullCollapse();
    for (const TreeNode* node : {run.category(), run.sub()}) {
      QVERIFY(!node->expanded());
      QVERIFY(!run.view()->isExpanded(run.indexOf(node)));
      QVERIFY(run.shownWithIcon(node, 0));
    }
    QCOMPARE(run.state.tree.focused(), run.longArticle());

    run.view()->expand(run.indexOf(run.category()));
    QVERIFY(run.category()->expanded());
    QVERIFY(run.shownWithIcon(run.category(), 2));
    QVERIFY(run.shownWithIcon(run.sub(), 0));
    run.view()->collapse(run.indexOf(run.category()));
    QVERIFY(!run.category()->expanded());
    QVERIFY(run.shownWithIcon(run.category(), 0));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TreeWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tree_window_test.moc"
