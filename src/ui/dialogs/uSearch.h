#pragma once

#include "core/forms/search_dialog.h"
#include "core/ports/ui.h"
#include "ui/dialogs/qt_edit_dialogs.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ql {

// The search dialog "Поиск статей": mirrors the core's SearchDialog and
// runs the search over the main window's data.
class TfmSearch : public QDialog {
  Q_OBJECT

public:
  TfmSearch(MainState& state, Ui& ui, QWidget* parent = nullptr);

  // The main window follows the state when the dialog shows and after a
  // run; `runCommand` wraps each run (the lists stay unpainted while their
  // nodes are replaced); `runEvents` is told between two articles.
  std::function<void()> onShown;
  std::function<void()> onRunFinished;
  std::function<void(const std::function<void()>&)> runCommand;
  std::function<void()> runEvents;

  const search::SearchDialog& state() const { return dialog_; }

  QTabWidget* pcSearch = nullptr;
  QComboBox* edSearch = nullptr;
  QRadioButton* rbExact = nullptr;
  QRadioButton* rbAllWords = nullptr;
  QRadioButton* rbAnyWord = nullptr;
  QCheckBox* cbSearchInCaptions = nullptr;
  QCheckBox* cbWholeWords = nullptr;
  QCheckBox* cbSearchSameWords = nullptr;
  QCheckBox* cbCaseSensitive = nullptr;
  QCheckBox* cbSearchInFounded = nullptr;
  QListWidget* clbStates = nullptr;
  QListWidget* clbCats = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;
  QPushButton* btHelp = nullptr;

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* buildCriteriaPage();
  QWidget* buildMorePage();
  void edSearchChange(const QString& text);
  void modeClick(search::SearchMode mode);
  void btOkClick();
  // Widgets follow the core's dialog state.
  void showState();

  MainState& main_;
  Ui& ui_;
  QtTextMeasure measure_;
  search::SearchDialog dialog_;
  bool textFits_ = true; // edSearch's text fits Windows-1251
  bool shownOnce_ = false;
};

} // namespace ql
