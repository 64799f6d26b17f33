/*
 * Gives the window tests a running main window over a private copy of the demo archive, with
 * helpers that act on it and wait for its web page. The constructor imports the menu list and
 * saves the tree before the window is made. The waiting helpers process events until a condition
 * holds and return false on a timeout, so a test has to check their result.
 */
#pragma once

#include "core/catalogue/menu_list.h"
#include "core/catalogue/tree_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/text/cp1251.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "ui/mainwindow/uQL6Main.h"

#include <QComboBox>
#include <QTest>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>
#include <memory>

namespace ql::test {

namespace fs = std::filesystem;

// In milliseconds; the limit for one page to load.
inline constexpr int kLoad = 15000;

// The main window over a copy of the demo archive with its tree.
struct Reader {
  Reader() {
    base = dir / "base";
    fs::copy(QUILLORA_DEMO_BASE, base, fs::copy_options::recursive);
    ql::TreeList tree;
    ql::ImportMenuList(tree, base, base / "menu.list", ui);
    ql::SaveTreeFile(tree, base / "tree.info");
    window = std::make_unique<TfmQL6Main>(MainWindowSetup{ui, system, base, std::nullopt});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }

  // The first article in tree order wins when several share a file name. Null when there is none,
  // so title() and open() need a file the archive has.
  ql::TreeNode* article(const char* file) {
    ql::TreeNode* found = nullptr;
    window->state().tree.forEachNode([&](ql::TreeNode* node) {
      if (found == nullptr && node->level() == ql::kArticleLevel &&
          node->value(ql::ColFileName) == file)
        found = node;
    });
    return found;
  }
  QString title(const char* file) {
    return QString::fromStdString(ql::text::toUtf8(article(file)->value(ql::ColTitle)));
  }
  // Double click on the article in tlMain.
  void open(const char* file) {
    ql::TreeList& tree = window->state().tree;
    // The old selection is dropped so that the named article is the only one selected. The signal
    // is emitted by hand, which needs no mouse position.
    tree.clearSelection();
    tree.select(article(file));
    auto* view = window->findChild<QTreeView*>("tlMain");
    emit view->doubleClicked(view->currentIndex());
  }
  // Typed into the address box and gone to.
  void go(const fs::path& file) {
    window->findChild<QComboBox*>("cbURLs")->setEditText(QString::fromStdString(file.string()));
    window->action("acGoAddress")->trigger();
  }
  // Waits until the page's script has set the flag on the document.
  bool flagged(const QString& flag) {
    // Until the flag is set the script yields an empty text, which is not "1", so the question is
    // asked again.
    return QTest::qWaitFor(
        [&] { return evaluate("document.documentElement.dataset." + flag) == "1"; }, kLoad);
  }
  QString caption() const { return window->windowTitle(); }
  QWebEngineView* web() const { return window->findChild<QWebEngineView*>("WebBrowser"); }
  QString evaluate(const QString& script) {
    QString result;
    bool done = false;
    // The answer comes through a callback, so events are processed until done is set. A boolean
    // arrives as "true" and a number as its digits, such as "8".
    web()->page()->runJavaScript(script, [&](const QVariant& value) {
      result = value.toString();
      done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
      return QStringLiteral("<no answer>");
    return result;
  }
  bool shows(const char* file) {
    return QTest::qWaitFor(
        [&] {
          return caption() == QStringLiteral("Quillora 6 - ") + title(file) &&
                 !web()->page()->isLoading();
        },
        kLoad);
  }

  ql::test::TempDir dir;
  fs::path base;
  ql::test::ScriptedUi ui;
  ql::test::FakeSystem system;
  std::unique_ptr<TfmQL6Main> window;
};

} // namespace ql::test
