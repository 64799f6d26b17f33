#pragma once

#include "core/ports/http_client.h"
#include "core/ports/ui.h"
#include "core/update/compare.h"
#include "core/update/update_settings.h"

#include <functional>
#include <string>

namespace ql {
struct MainState;
}

namespace ql::update {

// The side of an online run that shows it: the dialog's controls, or the
// command line's progress lines. Called on the thread that runs the update.
class UpdateView : public HttpObserver {
public:
  virtual void step(int step) = 0;                          // StepIndicator 1..3
  virtual void openHome() {}                                // the browser opens SiteUrl
  virtual void currentFile(const std::string& name) = 0;    // lbCurFileName, UTF-8
  virtual void overall(int position, int maximum) = 0;      // pbDownload
  virtual void articleCount(int position, int maximum) = 0; // lb_n_from_m
  // CheckCancel: true when a cancel request was pending, which is taken.
  virtual bool checkCancel() = 0;
  virtual void skippedLine(const char* listFile, const SkippedLine& line) = 0;
  // Runs `work` on the thread that owns the tree and waits for it: every
  // change of the tree and the result list goes through here.
  virtual void onTreeThread(const std::function<void()>& work) { work(); }
};

enum class UpdateOutcome {
  ListsFailed,    // a list could not be downloaded
  NothingPending, // the lists name nothing that is missing
  AllFetched,
  FetchFailed, // an article or a linked file could not be downloaded
  Cancelled,
};

struct UpdateRun {
  UpdateOutcome outcome = UpdateOutcome::NothingPending;
  int articlesFetched = 0; // articles that left the pending list
  int filesFetched = 0;    // linked files downloaded
  int skippedLines = 0;    // unsafe lines of both lists
  std::string failedAddress;
  PendingLists pending; // what is still missing
};

// The online run: both lists into BaseDir, the comparison, then every
// pending article in list order with its linked files. Articles are added
// marked new and appended to the result list; no history step is
// recorded and nothing is saved here.
UpdateRun RunOnlineUpdate(MainState& state, HttpClient& http, UpdateView& view,
                          const UpdateSettings& settings);

// The message that ends a run, as the dialog shows it; a failed or
// cancelled fetch shows none.
void ReportUpdateOutcome(const UpdateRun& run, Ui& ui);

// Opening the dialog: the result list is cleared and shown, so that each
// article of the run appears there.
void StartUpdateResults(MainState& state);

// Removes what a killed download left: hidden temporaries of pages and lists
// in BaseDir and of any file in "images" and "archives".
int RemoveDownloadLeftovers(const std::filesystem::path& baseDir);

} // namespace ql::update
