#pragma once

#include "core/commands/pages/generated_pages.h"
#include "core/ports/ui.h"
#include "core/state/main_state.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// "Распределение статей": every category, or every subcategory, with its
// number of articles; btShow opens the chosen one's index page.
class TfmStatIncludes : public QDialog {
public:
  // Builds a page the way the main window runs its commands, then shows it.
  using ShowPage = std::function<void(const std::function<ql::GeneratedPage()>& build)>;
  TfmStatIncludes(ql::MainState& state, ql::Ui& ui, ShowPage showPage, QWidget* parent);

  QLabel* band;
  QTreeWidget* tlCats;
  QRadioButton* rbCats;
  QRadioButton* rbSubCats;
  QPushButton* btShow;
  QPushButton* btOk;
  QPushButton* btHelp;

private:
  void fill(bool categories);
  void btShowClick();

  ql::MainState& state_;
  ql::Ui& ui_;
  ShowPage showPage_;
};
