/*
 * Runs the article search and the filters, opens found articles and keeps the left panel in line
 * with the search state. pullSearchPage reads the panel's page and width into state_, and
 * showSearchState writes them back to the window. The pull has to come before a command, or the
 * write afterwards would undo what the user has since changed in the panel. runSearchCommand holds
 * this order for the filters, the found articles and the runs of the search dialog.
 */
#include "core/commands/search/filters.h"
#include "core/commands/search/found_article.h"
#include "core/commands/search/results.h"
#include "core/commands/viewer/navigation.h"
#include "core/search/highlight.h"
#include "core/text/cp1251.h"
#include "ui/dialogs/uSearch.h"
#include "ui/mainwindow/left_panel.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/mainwindow/viewer_pane.h"
#include "ui/widgets/uTreeModel.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>
#include <string>

namespace {

// The filters with their tags: by mark (acPointer lists every article).
constexpr std::pair<ql::Command, int> kMarkFilters[] = {
    {ql::Command::ShowFavorite, 1},
    {ql::Command::ShowNew, 2},
    {ql::Command::ShowReaded, 3},
    {ql::Command::ShowNonReaded, 0},
    {ql::Command::Pointer, ql::search::kAllMarksTag}};

// These commands share one condition in updateSearchActions, so a new filter must be listed here
// as well as connected.
constexpr ql::Command kListCommands[] = {
    ql::Command::ShowFavorite,   ql::Command::ShowNew,           ql::Command::ShowReaded,
    ql::Command::ShowNonReaded,  ql::Command::ArticlesWithNote,  ql::Command::ArticlesWithoutNote,
    ql::Command::ArticlesLooked, ql::Command::ArticlesNotLooked, ql::Command::Pointer,
    ql::Command::RandArticle};

} // namespace

void TfmQL6Main::connectSearchHandlers() {
  connect(action(Command::Search), &QAction::triggered, this, [this] { acSearchExecute(); });
  for (const auto& [command, tag] : kMarkFilters) {
    action(command)->setData(tag);
    // The handler gets its own copy of the tag, since it runs long after the loop has ended.
    connect(action(command), &QAction::triggered, this, [this, tag = tag] {
      runSearchCommand([&] { ql::search::ShowArticlesByMark(state_, ui_, tag); });
    });
  }
  for (const auto& [command, wanted] :
       {std::pair{Command::ArticlesWithNote, true}, std::pair{Command::ArticlesWithoutNote, false}})
    connect(action(command), &QAction::triggered, this, [this, wanted = wanted] {
      runSearchCommand([&] { ql::search::ShowArticlesByNote(state_, ui_, wanted); });
    });
  for (const auto& [command, wanted] :
       {std::pair{Command::ArticlesLooked, true}, std::pair{Command::ArticlesNotLooked, false}})
    connect(action(command), &QAction::triggered, this, [this, wanted = wanted] {
      runSearchCommand([&] { ql::search::ShowArticlesByViewed(state_, ui_, wanted); });
    });
  connect(action(Command::RandArticle), &QAction::triggered, this, [this] {
    runSearchCommand([&] {
      // Static, so the generator is made on first use and carries on from call to call instead of
      // starting afresh.
      static ql::search::ClockRandom random;
      if (const auto location = ql::search::RandArticle(state_, ui_, random))
        openFoundLocation(*location);
    });
  });
  connect(action(Command::ShowFoundedArticles), &QAction::triggered, this, [this] {
    // The pull comes first so that the check and the command see the panel as it is now.
    pullSearchPage();
    if (!ql::search::ShowFoundedArticlesEnabled(state_))
      return;
    ql::search::ShowFoundedArticles(state_);
    showSearchState();
  });

  // The panel's requests go through the actions, so a disabled action turns them down as it would
  // a click in the menu.
  connect(leftPanel_, &LeftPanel::foundListRequested, action(Command::ShowFoundedArticles),
          &QAction::trigger);
  connect(leftPanel_, &LeftPanel::treeListRequested, action(Command::TreeList), &QAction::trigger);
  connect(leftPanel_, &LeftPanel::foundArticleOpenRequested, this, &TfmQL6Main::openFoundArticle);
  showSearchState();
}

void TfmQL6Main::buildSearchMenu() {
  // The items of "По&иск" itself, so both prepare the same way, then the
  // mark sub-menu and the tree command.
  pmSearch = new QMenu(this);
  pmSearch->setObjectName(QStringLiteral("pmSearch"));
  // These are the same QAction objects as in the main menu, not copies, so text, enabled state and
  // handlers are shared. miSelect must already have its menu when this runs.
  for (QAction* item :
       menuBar()->findChild<QAction*>(QStringLiteral("miSelect"))->menu()->actions())
    pmSearch->addAction(item);
  pmSearch->addSeparator();
  pmSearch->addMenu(miCheckArticleAs);
  pmSearch->addSeparator();
  pmSearch->addAction(action(Command::TreeList));
  connect(pmSearch, &QMenu::aboutToShow, this, [this] {
    // Updates are otherwise only scheduled and one may still be waiting, so the states are brought
    // up to date before the menu is drawn.
    updateActionsNow();
    prepareSearchMenu();
    prepareMarkMenu();
  });

  connect(leftPanel_, &LeftPanel::resultMenuRequested, this,
          [this](const QPoint& at) { pmSearch->popup(at); });
}

void TfmQL6Main::updateSearchActions() {
  pullSearchPage();
  action(Command::Search)->setEnabled(ql::search::SearchEnabled(state_));
  const bool lists = ql::search::FiltersEnabled(state_);
  for (ql::Command command : kListCommands)
    action(command)->setEnabled(lists);
  action(Command::ShowFoundedArticles)->setEnabled(ql::search::ShowFoundedArticlesEnabled(state_));
  // The submenu that holds the filters follows their condition too, and is recognised by the
  // object name of its menu action.
  for (QMenu* menu : findChildren<QMenu*>())
    if (menu->menuAction()->objectName() == QLatin1String("miShowArticles"))
      menu->menuAction()->setEnabled(lists);
}

void TfmQL6Main::acSearchExecute() {
  if (!ql::search::SearchEnabled(state_))
    return;
  pullSearchPage();
  ql::TfmSearch dialog(state_, ui_, this);
  // The callbacks are used while exec() runs below, so the frame they capture is still there.
  dialog.onShown = [this] { showSearchState(); };
  dialog.onRunFinished = [this] { showSearchState(); };
  dialog.runCommand = [this](const std::function<void()>& run) { runSearchCommand(run); };
  // Told before each article: the label is set only when its text changed.
  dialog.runEvents = [this, shown = std::string()]() mutable {
    // shown belongs to the lambda, which is mutable for that reason, and holds the last text given
    // to the panel. For the texts "5", "5", "6" the label is set twice.
    if (state_.search.foundCountLabel == shown)
      return;
    shown = state_.search.foundCountLabel;
    leftPanel_->setFoundCount(QString::fromStdString(shown));
  };
  dialog.exec();
}

void TfmQL6Main::runSearchCommand(const std::function<void()>& command) {
  pullSearchPage();
  // While a run rebuilds the lists their models show no rows; the views
  // keep their last picture until they have taken the new nodes.
  leftPanel_->setListUpdates(false);
  runCommand(command);
  // The panel must take over the new nodes before updates are allowed again, otherwise the views
  // would be drawn from models without rows.
  leftPanel_->pullViewState();
  leftPanel_->setListUpdates(true);
  showSearchState();
}

void TfmQL6Main::pullSearchPage() {
  state_.search.page =
      leftPanel_->menuPageShown() ? ql::search::LeftPage::Menu : ql::search::LeftPage::Search;
  // The left panel is pane 0 of the splitter; value(0) gives 0 instead of failing if there are no
  // panes.
  state_.search.leftPanelWidth = Splitter->sizes().value(0);
}

void TfmQL6Main::showSearchState() {
  applyLeftPanel({state_.search.page == ql::search::LeftPage::Menu, state_.search.leftPanelWidth});
  leftPanel_->setFoundCount(QString::fromStdString(state_.search.foundCountLabel));
  // The enabled states also depend on the search state, so they are renewed after each display of
  // it.
  scheduleUpdate();
}

void TfmQL6Main::openFoundArticle() {
  runSearchCommand([&] {
    // An empty result leaves the viewer as it is. The location is opened within the command, while
    // list updates are still held.
    if (const auto location = ql::search::OpenFoundArticle(state_, ui_))
      openFoundLocation(*location);
  });
}

void TfmQL6Main::openFoundLocation(const std::filesystem::path& location) {
  viewer_->openLocation(location);
}
