// How soon a full-text search stops after Esc: the Ui turns cancelRequested
// true a fixed time after the progress window opens, and the run's return
// is timed from that moment.
#include "core/catalogue/tree_file.h"
#include "core/commands/search/search_run.h"
#include "core/ports/text_measure.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Stands in for the progress window and the user at once: progressOpen starts the clock, and
// cancelRequested compares against it. The other calls do nothing or answer Ok, so the run neither
// waits for a person nor spends time on drawing.
class TimedCancelUi : public ql::Ui {
public:
  explicit TimedCancelUi(std::chrono::milliseconds after) : after_(after) {}

  ql::MessageResult message(ql::MessageKind, const std::string&, ql::MessageButtons, int) override {
    return ql::MessageResult::Ok;
  }
  void processEvents() override {}
  void progressOpen(const std::string&) override { opened_ = Clock::now(); }
  void progressText(const std::string&, const std::string&) override {}
  void progressOuter(int, int) override {}
  void progressInner(int, int) override {}
  void progressClose() override {}
  // Needs progressOpen first: until then opened_ is the clock's epoch, not a moment of this run.
  bool cancelRequested() override { return Clock::now() - opened_ >= after_; }

  // The moment from which cancelRequested answers true, worked out from the same two fields, so
  // the delay is measured from the request and not from when the search noticed it.
  Clock::time_point deadline() const { return opened_ + after_; }

private:
  std::chrono::milliseconds after_;
  Clock::time_point opened_;
};

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: search_cancel_bench BASE_DIR WORD [AFTER_MS] [THREADS]\n");
    return 2;
  }
  ql::MainState state;
  state.baseDir = argv[1];
  if (!ql::LoadTreeFile(state.tree, state.treePath()).ok) {
    std::fprintf(stderr, "search_cancel_bench: cannot read %s\n", state.treePath().c_str());
    return 1;
  }
  // atoi gives 0 for text that is no number, which asks for the stop as soon as the window opens.
  const auto after = std::chrono::milliseconds(argc > 3 ? std::atoi(argv[3]) : 20);
  const unsigned threads = argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 0;

  ql::search::SearchDialog dialog;
  ql::search::OpenSearchDialog(state, dialog);
  dialog.text = ql::text::win(argv[2]);
  ql::search::SearchTextChanged(dialog);
  // Titles are left out, so that the run spends its time in the article texts.
  dialog.searchInCaptions = false;

  TimedCancelUi ui(after);
  const auto start = Clock::now();
  ql::search::RunSearch(state, dialog, ui, ql::WindowlessMeasure{}, threads);
  const auto end = Clock::now();
  // The last time is negative when the search finished before the deadline; such a run says
  // nothing about cancelling, and a smaller AFTER_MS is needed.
  std::printf("cancel after %lld ms: run %.1f ms, stopped %.2f ms after Esc, %d found\n",
              static_cast<long long>(after.count()), ms(end - start), ms(end - ui.deadline()),
              state.found.topCount());
  return 0;
}
