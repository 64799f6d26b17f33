/*
 * Registers the publish subcommand and runs it against one archive. The run takes the archive's
 * write lock, loads the tree, publishes the articles against a baseline list and saves the tree
 * again, with progress and button captions discarded. add has to come first, because run finds its
 * options through publish_ and returns no exit code while that pointer is null.
 */
#include "cli/publish_command.h"

#include "cli/archive_write.h"
#include "cli/console_ui.h"
#include "core/catalogue/tree_file.h"
#include "core/commands/publish/publish_new_articles.h"
#include "core/ports/system_info.h"
#include "core/publish/baseline.h"
#include "core/state/main_state.h"

#include <CLI/CLI.hpp>
#include <ostream>

namespace ql::cli {
namespace {

// Without a window there is no panel to show progress on.
class QuietPublishView : public PublishView {
public:
  void progress(int, int) override {}
  void buttonCaption(const std::string&) override {}
};

} // namespace

void PublishCommand::add(CLI::App& app) {
  publish_ = app.add_subcommand("publish", "подготовить обновление сайта из новых статей архива");
  publish_->add_option("--site-root", siteRoot_, "папка рабочей копии сайта")->required();
  publish_->add_option("--baseline", baseline_,
                       "список статей, которые сайт уже содержит (по умолчанию из установки)");
}

std::optional<int> PublishCommand::run(const std::filesystem::path& baseDir, std::ostream& out,
                                       std::ostream& err) const {
  if (publish_ == nullptr || !publish_->parsed())
    return std::nullopt;
  // write lives until run returns, so the lock covers the load, the publishing and the save.
  const ArchiveWrite write = LockArchiveForWriting(baseDir, err);
  if (!write.lock.held())
    return write.exitCode;
  MainState state;
  state.baseDir = baseDir;
  state.startedFromHardDisk = LinuxSystemInfo().isHardDisk(baseDir);
  if (!LoadArchiveTree(state, err))
    return 1;
  ConsoleUi ui(err);
  QuietPublishView view;
  try {
    // Read inside the try block, so an exception here ends as a message and exit code 1, before
    // anything is published.
    const publish::PublishedBaseline baseline = publish::ReadPublishedBaseline(
        baseline_.empty() ? publish::InstalledBaselinePath() : std::filesystem::path(baseline_));
    const PublishRun run =
        PublishNewArticles(state, ui, view, {siteRoot_, &baseline, /*recordTreeStep=*/false});
    // The tree is saved before copyCompleted is looked at, so its changes are kept even when the
    // exit code is 1.
    SaveTreeFile(state.tree, state.treePath());
    out << "published " << run.articles << " articles, " << run.linkedFiles << " linked files\n"
        << run.workspace.generic_string() << '\n';
    return run.copyCompleted ? 0 : 1;
  } catch (const std::exception& error) {
    err << "quillora-cli: " << error.what() << '\n';
    return 1;
  }
}

} // namespace ql::cli
