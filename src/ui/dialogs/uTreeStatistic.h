#pragma once

#include "core/commands/pages/generated_pages.h"
#include "core/ports/commands.h"
#include "core/ports/ui.h"
#include "core/state/main_state.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// "Структурный анализ дерева": the counters of the tree, computed when the
// dialog is made. A click on an article caption runs its filter in the main
// window while the dialog stays open.
class TfmTreeStatistic : public QDialog {
public:
  struct Hooks {
    std::function<void(ql::Command)> runFilter;
    std::function<void(const std::function<ql::GeneratedPage()>& build)> showPage;
  };
  TfmTreeStatistic(ql::MainState& state, ql::Ui& ui, Hooks hooks, QWidget* parent);

  // The value label of a counter by its object name (lbArticlesNewValue).
  QLabel* valueLabel(const char* name) const;

  QPushButton* btOk;
  QPushButton* btIncludes;
  QPushButton* btHelp;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void btIncludesClick();

  ql::MainState& state_;
  ql::Ui& ui_;
  Hooks hooks_;
};
