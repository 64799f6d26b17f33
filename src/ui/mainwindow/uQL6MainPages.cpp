/*
 * Runs the commands whose result is a page made by the program, and opens the statistics dialog. A
 * page is built by a callback inside runCommand and then handed to the viewer pane, all in
 * buildAndShowPage. The dialog gets the same route through its hooks.
 */
#include "core/commands/pages/generated_pages.h"
#include "core/commands/stats/statistics_dialog.h"
#include "core/pages/page_table.h"
#include "ui/dialogs/uTreeStatistic.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/mainwindow/viewer_pane.h"

#include <QAction>

// The generated pages are built by their commands and shown by the viewer
// pane; the statistics dialog runs the filters through the frame's actions.
void TfmQL6Main::connectPageHandlers() {
  connect(action(Command::AllArticlesList), &QAction::triggered, this,
          [this] { showIndexPage(ql::pages::AllArticlesTitle()); });
  connect(action(Command::Authors), &QAction::triggered, this, [this] {
    buildAndShowPage(
        [this] { return ql::BuildAuthorsPage(state_, ui_, ql::pages::AllAuthorsTitle(), false); });
  });
  connect(action(Command::AuthorsRating), &QAction::triggered, this, [this] {
    buildAndShowPage([this] {
      return ql::BuildAuthorsPage(state_, ui_, ql::pages::AuthorsRatingTitle(), true);
    });
  });
  connect(action(Command::TreeStat), &QAction::triggered, this, [this] { acTreeStatExecute(); });
}

void TfmQL6Main::updatePageActions() {
  const bool pages = ql::PageCommandsEnabled(state_);
  for (Command command : {Command::AllArticlesList, Command::Authors, Command::AuthorsRating})
    action(command)->setEnabled(pages);
  action(Command::TreeStat)->setEnabled(ql::TreeStatEnabled(state_));
}

// The page is declared outside the command so that it can be shown once the command has ended.
// Callers capture their title by reference, so build must be finished before this method returns.
void TfmQL6Main::buildAndShowPage(const std::function<ql::GeneratedPage()>& build) {
  ql::GeneratedPage page;
  runCommand([&] { page = build(); });
  viewer_->showGeneratedPage(page);
}

void TfmQL6Main::showIndexPage(const std::string& title) {
  buildAndShowPage([this, &title] { return ql::BuildIndexPage(state_, ui_, title); });
}

void TfmQL6Main::showSubCategoryPage(const std::string& subcategory) {
  buildAndShowPage(
      [this, &subcategory] { return ql::BuildSubCategoryPage(state_, ui_, subcategory); });
}

void TfmQL6Main::acTreeStatExecute() {
  // The condition is tested again, so the dialog stays shut even if the action's enabled state has
  // not caught up with state_.
  if (!ql::TreeStatEnabled(state_))
    return;
  TfmTreeStatistic::Hooks hooks;
  // Going through the action means that a filter which is disabled does nothing, since trigger()
  // ignores disabled actions.
  hooks.runFilter = [this](Command command) { action(command)->trigger(); };
  hooks.showPage = [this](const std::function<ql::GeneratedPage()>& build) {
    buildAndShowPage(build);
  };
  TfmTreeStatistic dialog(state_, ui_, std::move(hooks), this);
  dialog.exec();
}
