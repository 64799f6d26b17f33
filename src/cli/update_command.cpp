/*
 * Runs the update subcommand, which adds new articles either from the project's site or from an
 * update already unpacked in the archive folder. Both ways work on a tree loaded under the archive
 * lock, fill one UpdateRun and meet again at the save and the summary line. For the online way,
 * SIGINT sets a flag that is handed to the progress object, so the run can end early and still
 * reach the save.
 */
#include "cli/update_command.h"

#include "cli/archive_write.h"
#include "cli/console_ui.h"
#include "cli/update_progress.h"
#include "core/catalogue/tree_file.h"
#include "core/commands/update/import_folder.h"
#include "core/state/main_state.h"
#include "core/update/proxy_settings.h"
#include "net/curl_http_client.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <ostream>
#include <unistd.h>

namespace ql::cli {
namespace {

// At namespace scope because a signal handler receives no context of its own; atomic because it is
// set from the handler while other code reads it.
std::atomic<bool> interrupted{false};

void onInterrupt(int) {
  interrupted.store(true);
}

// Ctrl+C asks the run to stop after the current file; a second one ends
// the program at once, which the atomic writes make safe.
class InterruptAsCancel {
public:
  InterruptAsCancel() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    // SA_RESETHAND puts the default action back as the first signal is delivered, so a second
    // Ctrl+C terminates the process.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previous_);
  }
  ~InterruptAsCancel() { ::sigaction(SIGINT, &previous_, nullptr); }
  InterruptAsCancel(const InterruptAsCancel&) = delete;
  InterruptAsCancel& operator=(const InterruptAsCancel&) = delete;

private:
  struct sigaction previous_ {};
};

// An address given on the command line wins over the stored setting; no value means a direct
// connection.
std::optional<HttpProxy> proxyOf(const std::string& given, const std::filesystem::path& baseDir) {
  if (!given.empty()) {
    // Splits at the last colon: "proxy:3128" gives host "proxy" and port text "3128", while
    // "proxy" alone gets port 8080.
    const std::size_t colon = given.rfind(':');
    if (colon == std::string::npos)
      return HttpProxy{given, 8080};
    return HttpProxy{given.substr(0, colon), update::ProxyPortNumber(given.substr(colon + 1))};
  }
  // Without --proxy the window's setting counts.
  const auto stored = update::LoadProxySettings(baseDir);
  // A stored proxy counts only while its use switch is on.
  if (stored && stored->use)
    return HttpProxy{stored->host, update::ProxyPortNumber(stored->port)};
  return std::nullopt;
}

int exitCodeOf(const update::UpdateRun& run, std::ostream& err) {
  switch (run.outcome) {
  case update::UpdateOutcome::NothingPending:
  case update::UpdateOutcome::AllFetched:
    return 0;
  case update::UpdateOutcome::ListsFailed:
    return 1;
  case update::UpdateOutcome::FetchFailed:
    err << "quillora-cli: не удалось загрузить \"" << run.failedAddress
        << "\"; статья осталась в списке незагруженных\n";
    return 1;
  case update::UpdateOutcome::Cancelled:
    err << "quillora-cli: обновление прервано; загруженное сохранено\n";
    return 1;
  }
  // Reached only for a value outside the listed outcomes, which then counts as a failure.
  return 1;
}

} // namespace

void UpdateCommand::add(CLI::App& app) {
  update_ = app.add_subcommand("update", "загрузить новые статьи с сайта проекта");
  update_->add_option("--site", site_, "адрес сайта (по умолчанию из form.ini или установки)");
  update_->add_option("--proxy", proxy_, "HTTP-прокси HOST:PORT");
  update_->add_flag("--from-folder", fromFolder_,
                    "добавить статьи обновления, распакованного в папку архива");
}

std::optional<int> UpdateCommand::run(const std::filesystem::path& baseDir, std::ostream& out,
                                      std::ostream& err) const {
  if (update_ == nullptr || !update_->parsed())
    return std::nullopt;
  const ArchiveWrite write = LockArchiveForWriting(baseDir, err);
  if (!write.lock.held())
    return write.exitCode;
  MainState state;
  state.baseDir = baseDir;
  if (!LoadArchiveTree(state, err))
    return 1;
  ConsoleUi ui(err);
  update::UpdateRun run;
  int code = 0;
  if (fromFolder_) {
    struct Quiet : update::ImportView {
      void line(int, int, const std::string&) override {}
    } quiet;
    const update::ImportResult result = update::ImportFromFolder(state, quiet, ui);
    // Without a list there is nothing to import, so the command returns before the save and the
    // summary.
    if (!result.listFound)
      return 1;
    // Copied into run so that the summary below serves both ways; filesFetched is not set here.
    run.articlesFetched = result.added;
    run.skippedLines = result.skippedLines;
  } else {
    update::RemoveDownloadLeftovers(baseDir);
    update::UpdateSettings settings = update::LoadUpdateSettings(baseDir);
    if (!site_.empty())
      settings.siteUrl = update::SiteAddress(site_);
    HttpSettings http;
    http.proxy = proxyOf(proxy_, baseDir);
    http.maxFileBytes = settings.maxFileBytes;
    net::CurlHttpClient client;
    client.configure(http);
    // Lives to the end of this block, so the previous SIGINT action is back before the tree is
    // saved below.
    const InterruptAsCancel cancel;
    UpdateProgress progress(err, ::isatty(STDERR_FILENO) == 1, interrupted);
    run = update::RunOnlineUpdate(state, client, progress, settings);
    update::ReportUpdateOutcome(run, ui);
    code = exitCodeOf(run, err);
  }
  // Runs for failed and cancelled updates too, so articles already added to the tree are not lost.
  try {
    SaveTreeFile(state.tree, state.treePath());
  } catch (const std::exception& error) {
    err << "quillora-cli: " << error.what() << '\n';
    // A failed save overrides a successful update's code, and the summary is still printed.
    code = 1;
  }
  out << "fetched " << run.articlesFetched << " articles, " << run.filesFetched
      << " linked files, skipped " << run.skippedLines << " list lines\n";
  return code;
}

} // namespace ql::cli
