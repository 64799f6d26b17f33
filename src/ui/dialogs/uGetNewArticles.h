#pragma once

#include "core/commands/update/online_update.h"
#include "core/forms/update_form.h"

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace ql {

struct MainState;
class Ui;

// fmGetNewArticles, "Сервис обновления": the online run on page 1 and the
// import of an unpacked update on page 2. The downloads run on a thread of
// their own so that the dialog repaints and sees its cancel button at once;
// every change of the tree is made on the window's thread, article by
// article in list order.
class TfmGetNewArticles : public QDialog {
public:
  TfmGetNewArticles(MainState& state, Ui& ui, update::UpdateSettings settings, bool hardDisk,
                    QWidget* parent = nullptr);
  ~TfmGetNewArticles() override;

  // The project home command: the main window's browser opens SiteUrl.
  std::function<void()> openHome;
  // After each change of the tree and the result list.
  std::function<void()> resultsChanged;

  void StepIndicator(int step);
  bool running() const { return worker_.joinable(); }
  const update::UpdateRun& lastRun() const { return run_; }

  QTabWidget* pcMain;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  QLabel* lb2;
  QLabel* lb3;
  QLabel* lb4;
  QLabel* imDownload;
  QGroupBox* gbFiles;
  QLabel* lbCurFileName;
  QLabel* lb_n_from_m;
  QProgressBar* pbDownload;
  QProgressBar* pbCurFile;
  QLabel* lbStatus;
  QFrame* bvLine;
  QCheckBox* cbUseProxy;
  QLineEdit* edProxy;
  QLabel* lbTwoPoints;
  QLineEdit* edProxyPort;
  QLabel* Label1;
  QLabel* lbFName;
  QLabel* lb_n_from_m2;
  QProgressBar* pbNew1;
  QProgressBar* pbNew2;
  QPushButton* btOk;
  QPushButton* btCancel;
  QPushButton* btHelp;

  // Set by the cancel button while a run goes; taken by CheckCancel.
  std::atomic<bool> cancelRequest{false};

  // The buttons after a run or a taken cancel request.
  void restoreButtons();

protected:
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

private:
  void buildPage1();
  void buildPage2();
  void showProxyBox();
  void btOkClick();
  void btCancelClick();
  void startOnlineRun();
  void onlineRunEnded();
  void importFromFolder();

  MainState& state_;
  Ui& ui_;
  update::UpdateSettings settings_;
  bool hardDisk_;
  form::ProxyBox proxy_;
  std::unique_ptr<update::UpdateView> view_;
  std::unique_ptr<HttpClient> http_;
  std::thread worker_;
  update::UpdateRun run_;
  int closeResult_ = -1; // a close asked for during a run, done at its end
};

} // namespace ql
