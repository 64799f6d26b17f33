#pragma once

#include "core/commands/update/online_update.h"

#include <atomic>
#include <iosfwd>

namespace ql::cli {

// The command line's view of an online run: a line per file on standard
// error (a bar redrawn in place when it is a terminal), each skipped list
// line, and Ctrl+C as the cancel request.
class UpdateProgress : public update::UpdateView {
public:
  UpdateProgress(std::ostream& err, bool terminal, const std::atomic<bool>& interrupted);

  void step(int) override {}
  void currentFile(const std::string& name) override;
  void overall(int, int) override {}
  void articleCount(int position, int maximum) override;
  bool checkCancel() override { return interrupted_.load(); }
  void skippedLine(const char* listFile, const update::SkippedLine& line) override;
  void httpEvent(HttpEvent event) override;
  void httpProgress(std::int64_t received, std::int64_t total) override;

private:
  void drawBar();

  std::ostream& err_;
  bool terminal_;
  const std::atomic<bool>& interrupted_;
  std::string file_;
  std::int64_t received_ = 0;
  std::int64_t total_ = 0;
  int articlesDone_ = 0;
  int articlesTotal_ = 0;
};

} // namespace ql::cli
