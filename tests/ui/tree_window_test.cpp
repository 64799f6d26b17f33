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

  // A four-digit count is drawn whole; a cut title shows whole in its hint,
  // a title that fits has none.
  void countsFitAndCutTitlesHaveHints() {
    Panel run;
    QVERIFY(QTest::qWaitForWindowExposed(&run.panel));
    run.openLongArticle();
    QApplication::processEvents();
    TreeListView* view = run.view();
    const QModelIndex count = run.indexOf(run.sub(), ql::ColCount);
    QCOMPARE(count.data().toString(), QStringLiteral("1085"));
    // The item delegate elides a text wider than the cell less its margins.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int needed = view->fontMetrics().horizontalAdvance(count.data().toString()) + 2 * margin;
    QVERIFY2(
        view->columnWidth(ql::ColCount) >= needed,
        qPrintable(QStringLiteral("%1 < %2").arg(view->columnWidth(ql::ColCount)).arg(needed)));

    // The hint of a cell, or an empty text when none is shown.
    const auto hintAt = [&](const TreeNode* node) {
      QToolTip::hideText();
      if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(the previous hint stayed)");
      const QRect cell = view->visualRect(run.indexOf(node));
      QHelpEvent help(QEvent::ToolTip, cell.center(), view->viewport()->mapToGlobal(cell.center()));
      QApplication::sendEvent(view->viewport(), &help);
      return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QVERIFY(!view->titleCut(run.indexOf(run.sub())));
    QCOMPARE(hintAt(run.sub()), QString());
    QVERIFY(!view->titleCut(run.indexOf(run.sub(), ql::ColCount)));
    QVERIFY(view->titleCut(run.indexOf(run.longArticle())));
    QCOMPARE(hintAt(run.longArticle()), QString::fromStdString(kLongTitle));
    QCOMPARE(hintAt(run.sub()), QString());
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TreeWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tree_window_test.moc"
