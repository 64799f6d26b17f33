#pragma once

#include "core/commands/update/online_update.h"

namespace ql {

class TfmGetNewArticles;

// The dialog's controls as the update run's view: called on the run's
// thread, shown on the window's thread.
class UpdateDialogView : public update::UpdateView {
public:
  UpdateDialogView(TfmGetNewArticles& dialog, int cancelWaitMs);

  void step(int step) override;
  void openHome() override;
  void currentFile(const std::string& name) override;
  void overall(int position, int maximum) override;
  void articleCount(int position, int maximum) override;
  bool checkCancel() override;
  void skippedLine(const char* listFile, const update::SkippedLine& line) override;
  void onTreeThread(const std::function<void()>& work) override;
  void httpEvent(HttpEvent event) override;
  void httpProgress(std::int64_t received, std::int64_t total) override;

private:
  template <typename Work> void post(Work work);

  TfmGetNewArticles& dialog_;
  int cancelWaitMs_;
  int skipped_ = 0;
};

} // namespace ql
