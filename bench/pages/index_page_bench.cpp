// The all-articles page of 100,000 articles, built and written through the
// atomic writer, against writing the same bytes with one write(2) and the
// same flush to disk. The pair alternates; the medians count.
#include "core/commands/pages/generated_pages.h"
#include "core/files/atomic_file.h"
#include "core/pages/page_table.h"
#include "core/ports/silent_ui.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "sample_tree.h"
#include "scratch_dir.h"
#include "stopwatch.h"

#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int kRuns = 9;

// Plain ASCII, so it needs no conversion; main adds the Russian marker line in cp1251 and the
// closing tags.
const char* const kTemplate =
    "<html>\r\n<head>\r\n<meta Name=\"keywords\" Content=\"x\">\r\n<title></title>\r\n"
    "</head>\r\n<body>\r\n<!-- begin -->\r\n<b>x</b>\r\n";

// The bytes go out in one call, and a short write counts as a failure instead of being continued.
// Rewriting the same path truncates the file first.
void writeOnce(const std::filesystem::path& path, const std::string& bytes, bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      (sync && ::fsync(fd) != 0))
    throw std::runtime_error("write failed");
  ::close(fd);
}

} // namespace

int main() {
  ql::bench::ScratchDir scratch;
  ql::MainState state;
  state.baseDir = scratch.path() / "base";
  std::filesystem::create_directories(state.baseDir);
  ql::bench::BuildSampleTree(state.tree, {});
  ql::files::writeFileAtomically(state.baseDir / "_template_.html",
                                 std::string(kTemplate) +
                                     ql::text::win("  <!-- ЗДЕСЬ ТЕЛО СТАТЬИ -->") +
                                     "\r\n</body>\r\n</html>\r\n");
  ql::SilentUi ui;
  // This untimed build supplies the bytes that the plain writes repeat, and leaves the page in
  // place, so each timed build replaces an existing file.
  const auto page = ql::BuildIndexPage(state, ui, ql::pages::AllArticlesTitle());
  const std::string bytes = *ql::files::readWholeFile(page.written);
  const auto plain = scratch.path() / "plain.html";

  std::vector<double> ours, synced, unsynced;
  for (int run = 0; run < kRuns; ++run) {
    // The time includes building the page as well as writing it, while the two writes below start
    // from finished bytes.
    ours.push_back(ql::bench::MillisecondsOf(
        [&] { ql::BuildIndexPage(state, ui, ql::pages::AllArticlesTitle()); }));
    synced.push_back(ql::bench::MillisecondsOf([&] { writeOnce(plain, bytes, true); }));
    unsynced.push_back(ql::bench::MillisecondsOf([&] { writeOnce(plain, bytes, false); }));
  }
  // The ratios divide medians: 60 ms for the build against 40 ms for the flushed write prints
  // 1.50. The ratio without fsync also contains the cost of the flush.
  const double a = ql::bench::Median(ours);
  const double b = ql::bench::Median(synced);
  const double c = ql::bench::Median(unsynced);
  std::printf("all-articles page, %d articles, %.1f MB\n", ql::bench::TreeShape{}.articles(),
              static_cast<double>(bytes.size()) / 1e6);
  std::printf("  BuildIndexPage:            %8.1f ms\n", a);
  std::printf("  one write + fsync:         %8.1f ms   ratio %.2f\n", b, a / b);
  std::printf("  one write, no fsync:       %8.1f ms   ratio %.2f\n", c, a / c);
  return 0;
}
