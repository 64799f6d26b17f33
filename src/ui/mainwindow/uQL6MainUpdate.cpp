/*
 * Opens the dialog that fetches new articles, as one tree command that ends with the autosave.
 * While the dialog runs, its callback brings lists, counts and search state up to date.
 */
#include "core/catalogue/tree_file.h"
#include "core/commands/life/startup.h"
#include "core/history/snapshot_files.h"
#include "core/update/update_settings.h"
#include "ui/dialogs/uGetNewArticles.h"
#include "ui/mainwindow/left_panel.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/mainwindow/viewer_pane.h"

#include <QAction>

void TfmQL6Main::connectUpdateHandlers() {
  connect(action(Command::GetNewArticles), &QAction::triggered, this,
          [this] { acGetNewArticlesExecute(); });
}

void TfmQL6Main::acGetNewArticlesExecute() {
  if (!ql::StartedFromHardDisk(state_, system_))
    return;
  // Page and width are pulled first because showSearchState writes both back to the panel, during
  // the command and after it.
  pullSearchPage();
  runTreeCommand([&] {
    const ql::update::UpdateSettings settings = ql::update::LoadUpdateSettings(state_.baseDir);
    ql::TfmGetNewArticles dialog(state_, ui_, settings, true, this);
    // The address is copied into the callback, so it does not depend on the settings object.
    dialog.openHome = [this, site = settings.siteUrl] { viewer_->openLocation(site); };
    dialog.resultsChanged = [this] {
      leftPanel_->pullViewState();
      refreshCounts();
      showSearchState();
    };
    showSearchState();
    dialog.exec();
    // The update records no history step; the autosave copy follows it.
    if (ql::StartedFromHardDisk(state_, system_))
      ql::SaveTreeFile(state_.tree, state_.baseDir / ql::kTreeAuto);
  });
  showSearchState();
}
