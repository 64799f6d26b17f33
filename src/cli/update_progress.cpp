/*
 * Turns the callbacks of an online update run into text on one error stream. currentFile and
 * articleCount only store what later output shows, so they take effect at the next bar or result
 * line. httpProgress stores byte counts and, on a terminal, redraws a bar, which the result line
 * from httpEvent then replaces.
 */
#include "cli/update_progress.h"

#include "cli/terminal_text.h"

#include <ostream>
#include <string>

namespace ql::cli {

UpdateProgress::UpdateProgress(std::ostream& err, bool terminal,
                               const std::atomic<bool>& interrupted)
    : err_(err), terminal_(terminal), interrupted_(interrupted) {}

void UpdateProgress::currentFile(const std::string& name) {
  file_ = PrintableMessage(name);
  received_ = 0;
  total_ = 0;
}

void UpdateProgress::articleCount(int position, int maximum) {
  articlesDone_ = position;
  articlesTotal_ = maximum;
}

void UpdateProgress::skippedLine(const char* listFile, const update::SkippedLine& line) {
  err_ << "quillora-cli: " << listFile << ", строка " << line.number
       << " пропущена (имя файла за пределами архива): " << PrintableText(line.text) << '\n';
}

void UpdateProgress::httpEvent(HttpEvent event) {
  // Other events print nothing, so a result line appears only with one of these four outcomes.
  if (event == HttpEvent::Success || event == HttpEvent::Failure ||
      event == HttpEvent::InvalidHost || event == HttpEvent::ConnectionFailed) {
    // One write per line: standard error is unbuffered.
    std::string line = terminal_ ? "\r\x1b[K[" : "[";
    line += std::to_string(articlesDone_) + "/" + std::to_string(articlesTotal_) + "] " + file_ +
            ": " + HttpEventText(event) + " (" + std::to_string(received_) + " байт)\n";
    err_ << line;
  }
}

void UpdateProgress::httpProgress(std::int64_t received, std::int64_t total) {
  received_ = received;
  total_ = total;
  if (terminal_)
    drawBar();
}

void UpdateProgress::drawBar() {
  constexpr int kWidth = 30;
  // With no known total the bar stays empty; 50 of 200 bytes gives 50 * 30 / 200 = 7 marks and 23
  // dots.
  const int filled = total_ > 0 ? static_cast<int>(received_ * kWidth / total_) : 0;
  err_ << "\r\x1b[K" << file_ << " [" << std::string(filled, '#')
       << std::string(kWidth - filled, '.') << "] " << received_;
  if (total_ > 0)
    err_ << "/" << total_;
  err_ << std::flush;
}

} // namespace ql::cli
