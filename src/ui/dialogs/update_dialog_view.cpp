/*
 * Carries reports of an update run over to the dialog's thread, because widgets may be touched
 * only there. Most methods wrap their change in a closure and post() it without waiting;
 * onTreeThread instead blocks until its work is done. checkCancel goes the other way and brings
 * the user's cancel request back to the run.
 */
#include "ui/dialogs/update_dialog_view.h"

#include "ui/dialogs/uGetNewArticles.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QThread>
#include <chrono>
#include <thread>

namespace ql {
namespace {

// A progress bar holds int: large files are shown in KiB.
int barValue(std::int64_t bytes, std::int64_t total) {
  // The total picks the unit for both numbers, so they stay comparable: with a total of 3221225472
  // bytes the bar's maximum is 3145728, and 1048576 received bytes give 1024.
  return static_cast<int>(total > 0x7fffffff ? bytes / 1024 : bytes);
}

} // namespace

UpdateDialogView::UpdateDialogView(TfmGetNewArticles& dialog, int cancelWaitMs)
    : dialog_(dialog), cancelWaitMs_(cancelWaitMs) {}

template <typename Work> void UpdateDialogView::post(Work work) {
  // Returns before the work has run, so closures must hold copies of their values, not references
  // to the caller's locals.
  QMetaObject::invokeMethod(&dialog_, work, Qt::QueuedConnection);
}

void UpdateDialogView::step(int step) {
  post([this, step] { dialog_.StepIndicator(step); });
}

void UpdateDialogView::openHome() {
  post([this] {
    if (dialog_.openHome)
      dialog_.openHome();
  });
}

void UpdateDialogView::currentFile(const std::string& name) {
  post([this, name = QString::fromStdString(name)] { dialog_.lbCurFileName->setText(name); });
}

void UpdateDialogView::overall(int position, int maximum) {
  post([this, position, maximum] {
    // A range of 0 to 0 would turn the bar into a busy indicator, so an unknown maximum becomes
    // 100.
    dialog_.pbDownload->setRange(0, maximum > 0 ? maximum : 100);
    dialog_.pbDownload->setValue(position);
  });
}

void UpdateDialogView::articleCount(int position, int maximum) {
  post([this, position, maximum] {
    dialog_.lb_n_from_m->setText(QStringLiteral("%1 из %2").arg(position).arg(maximum));
  });
}

bool UpdateDialogView::checkCancel() {
  // The wait is the run's, on its own thread: the window stays live.
  std::this_thread::sleep_for(std::chrono::milliseconds(cancelWaitMs_));
  // Reads and clears the flag in one atomic step, so one request cancels once.
  if (!dialog_.cancelRequest.exchange(false))
    return false;
  post([this] { dialog_.restoreButtons(); });
  return true;
}

void UpdateDialogView::skippedLine(const char*, const update::SkippedLine&) {
  ++skipped_;
  // The count is copied, so the window's thread does not read skipped_ itself.
  post([this, count = skipped_] {
    dialog_.lbStatus->setText(QStringLiteral("Пропущено строк списков: %1").arg(count));
  });
}

void UpdateDialogView::onTreeThread(const std::function<void()>& work) {
  // Blocking is what makes capturing work by reference valid. Calling this from the dialog's own
  // thread would deadlock.
  QMetaObject::invokeMethod(
      &dialog_,
      [this, &work] {
        work();
        if (dialog_.resultsChanged)
          dialog_.resultsChanged();
      },
      Qt::BlockingQueuedConnection);
}

void UpdateDialogView::httpEvent(HttpEvent event) {
  post([this, text = QString::fromUtf8(HttpEventText(event))] { dialog_.lbStatus->setText(text); });
}

void UpdateDialogView::httpProgress(std::int64_t received, std::int64_t total) {
  post([this, received, total] {
    // An unknown total gives the range 0 to 0, which Qt shows as a busy bar.
    dialog_.pbCurFile->setRange(0, total > 0 ? barValue(total, total) : 0);
    dialog_.pbCurFile->setValue(barValue(received, total));
  });
}

} // namespace ql
