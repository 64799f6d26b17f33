#pragma once

#include "core/commands/pages/generated_pages.h"
#include "core/publish/baseline.h"
#include "core/state/main_state.h"

#include <QFrame>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

// pnAdmin, the hidden panel of the site's maintainer over the viewer:
// Shift+Alt+F12 anywhere in the window shows and hides it, seen before any
// control; its one button publishes the new articles into the site
// workspace.
class AdminPanel : public QFrame {
public:
  using TreeCommand = std::function<void(const std::function<void()>&)>;
  using PageShow = std::function<void(const ql::GeneratedPage&)>;

  // `runTreeEdit` runs a command that changes the tree, the views following;
  // `showPage` shows a built page in the viewer.
  AdminPanel(ql::MainState& state, ql::Ui& ui, TreeCommand runTreeEdit, PageShow showPage,
             QWidget* viewer);
  ~AdminPanel() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void publishNewArticles();

  ql::MainState& state_;
  ql::Ui& ui_;
  TreeCommand runTreeEdit_;
  PageShow showPage_;
  std::optional<ql::publish::PublishedBaseline> baseline_; // read at the first run
  QLabel* caption_ = nullptr;
  QPushButton* btGetNewArticles = nullptr;
  QProgressBar* pbAdmin = nullptr;
};
