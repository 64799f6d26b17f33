/*
 * Copies listed articles, then their linked files, into new/base/, by one of two routes meant to
 * end with the same names. The usual route turns the list lines into meetings, has the names
 * planned against a listing of the folder, and copies in parallel. The other handles one line
 * after another, and the files on disk serve as its memory of what was met. Both add to the
 * caller's WorkspaceCopy, whose marked list later drives RestorePlainNames and UploadName.
 */
#include "core/publish/workspace_copy.h"

#include "core/files/base_path.h"
#include "core/publish/copy_plan.h"
#include "core/publish/file_copy.h"
#include "core/publish/workspace.h"
#include "core/text/cp1251.h"
#include "core/update/list_names.h"

#include <algorithm>
#include <unordered_map>

namespace ql::publish {
namespace fs = std::filesystem;
namespace {

// Used for a line without "|". It is looked up like a real name, so such a line needs no branch of
// its own.
constexpr std::string_view kNoName = "_none_.html";

// The text after the first "|"; before it with `before`.
std::string_view fieldOf(std::string_view line, bool before) {
  // For "a.html|images/x.gif" the part before is a.html and the part after is images/x.gif. Later
  // bars stay in the second part. The result points into the line, which must outlive it.
  const std::size_t bar = line.find('|');
  if (bar == std::string_view::npos)
    return kNoName;
  return before ? line.substr(0, bar) : line.substr(bar + 1);
}

// A stored name as a path below new/base/: UTF-8, "\" read as "/".
fs::path workspaceName(std::string_view stored) {
  std::string utf8 = text::toUtf8(stored);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return fs::path(utf8).lexically_normal();
}

// An empty path is the sign to pass the name over; both routes test for it before doing anything
// else.
fs::path sourceOf(const files::BaseFolder& base, std::string_view stored) {
  return update::IsPlainRelativeName(stored) ? base.filePath(stored) : fs::path();
}

[[noreturn]] void copyFailed(const fs::path& from, const fs::path& to,
                             const std::error_code& error) {
  throw PublishError("Не удалось скопировать \"" + from.string() + "\" в \"" + to.string() +
                     "\": " + error.message());
}

// One meeting asked of the file system; true when the file was copied.
bool meetOnDisk(const files::BaseFolder& base, const Workspace& workspace, std::string_view stored,
                WorkspaceCopy& copy) {
  const fs::path source = sourceOf(base, stored);
  if (source.empty())
    return false;
  const fs::path plain = workspaceName(stored);
  const fs::path marked = MarkedName(plain);
  std::error_code error;
  // The disk tells which meeting this is. First time, neither images/x.gif nor images/_x.gif
  // exists and the file is copied. Second time, the plain name exists and is renamed to the marked
  // one. Third time, only the marked name exists and nothing happens.
  if (fs::exists(workspace.base / plain, error)) {
    fs::rename(workspace.base / plain, workspace.base / marked, error);
    if (error)
      throw PublishError("Не удалось переименовать \"" + (workspace.base / plain).string() +
                         "\": " + error.message());
    copy.marked.push_back({marked, plain});
    // A rename copies nothing, so the caller's count must not grow.
    return false;
  }
  if (fs::exists(workspace.base / marked, error))
    return false;
  const fs::path target = workspace.base / plain;
  fs::create_directories(target.parent_path(), error);
  if (!error)
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
  if (error)
    copyFailed(source, target, error);
  return true;
}

// Articles go first in both routes, as the order of meetings decides which one copies and which
// one renames.
void copyOnDisk(const files::BaseFolder& base, const Workspace& workspace,
                const std::vector<std::string>& newArticles,
                const std::vector<std::string>& linkedFiles, WorkspaceCopy& copy) {
  for (const std::string& line : newArticles)
    if (meetOnDisk(base, workspace, fieldOf(line, true), copy))
      ++copy.articles;
  for (const std::string& line : linkedFiles)
    if (meetOnDisk(base, workspace, fieldOf(line, false), copy))
      ++copy.linked;
}

std::vector<Meeting> meetingsOf(const files::BaseFolder& base,
                                const std::vector<std::string>& newArticles,
                                const std::vector<std::string>& linkedFiles) {
  // The keys are views into the callers' lines, or kNoName, and both outlive the map.
  std::unordered_map<std::string_view, fs::path> sources; // a shared picture is looked up once
  std::vector<Meeting> meetings;
  const auto add = [&](std::string_view stored, bool article) {
    auto [at, added] = sources.try_emplace(stored);
    if (added)
      at->second = sourceOf(base, stored);
    // Repeats are kept: only the look-up is shared, while the plan needs each meeting to tell a
    // second one from a first.
    if (!at->second.empty())
      meetings.push_back({at->second, workspaceName(stored), article});
  };
  for (const std::string& line : newArticles)
    add(fieldOf(line, true), true);
  for (const std::string& line : linkedFiles)
    add(fieldOf(line, false), false);
  return meetings;
}

// What new/base/ holds; false for anything but files and folders.
bool listWorkspace(const fs::path& folder, std::vector<fs::path>& files,
                   std::vector<fs::path>& folders) {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // The link itself is examined, so a link is neither folder nor regular file and makes the
    // listing fail, which sends the run to the disk route.
    const fs::file_status status = it->symlink_status(error);
    const fs::path name = it->path().lexically_relative(folder);
    if (error)
      return false;
    if (fs::is_directory(status))
      folders.push_back(name);
    else if (fs::is_regular_file(status))
      files.push_back(name);
    else
      return false;
  }
  return !error;
}

void copyPlanned(const Workspace& workspace, const CopyPlan& plan) {
  // Folders are made before any thread starts. Each call creates one level, so the plan must list
  // a parent before its children.
  for (const fs::path& folder : plan.folders)
    CreateWorkspaceFolder(workspace.base / folder);
  std::vector<FileCopy> copies;
  // Grows in step with copies, so the index of a failed copy also finds its plan entry. The
  // pointers stay valid because plan.files is not changed here.
  std::vector<const PlannedFile*> planned;
  for (const PlannedFile& file : plan.files)
    if (!file.dropped) {
      // The copy lands under its final name at once, so this route renames nothing on disk.
      copies.push_back({file.source, workspace.base / file.finalName});
      planned.push_back(&file);
    }
  std::error_code error;
  const std::size_t failed = CopyFilesInParallel(copies, error);
  if (failed < copies.size())
    copyFailed(planned[failed]->source, workspace.base / planned[failed]->copiedAs, error);
}

} // namespace

void CopyIntoWorkspace(const files::BaseFolder& base, const Workspace& workspace,
                       const std::vector<std::string>& newArticles,
                       const std::vector<std::string>& linkedFiles, WorkspaceCopy& copy) {
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  // A plan holds only while copying cannot change the sources, hence the overlap test first. A
  // listing that fails, or a plan that is refused, falls through to copyOnDisk with nothing copied
  // yet.
  if (!WorkspaceOverlaps(workspace, base.dir()) && listWorkspace(workspace.base, files, folders)) {
    if (std::optional<CopyPlan> plan =
            PlanWorkspaceCopy(meetingsOf(base, newArticles, linkedFiles), files, folders)) {
      copyPlanned(workspace, *plan);
      // Results are added only after all copies succeeded; copyOnDisk counts as it goes.
      copy.articles += plan->result.articles;
      copy.linked += plan->result.linked;
      copy.marked.insert(copy.marked.end(), plan->result.marked.begin(), plan->result.marked.end());
      return;
    }
  }
  copyOnDisk(base, workspace, newArticles, linkedFiles, copy);
}

void RestorePlainNames(const fs::path& upload, const std::vector<MarkedFile>& marked) {
  std::error_code error;
  // The plain name must be free, since a rename would replace the file that holds it.
  for (const MarkedFile& file : marked)
    if (fs::exists(upload / file.marked, error) && !fs::exists(upload / file.plain, error))
      fs::rename(upload / file.marked, upload / file.plain, error);
}

// Paths are compared part by part with the marked names, so inBase must be relative to new/base/
// and normalised. With images/x.gif marked, images/_x.gif gives images/x.gif; a name not in the
// list comes back unchanged.
fs::path UploadName(const fs::path& inBase, const std::vector<MarkedFile>& marked) {
  const auto found = std::find_if(marked.begin(), marked.end(),
                                  [&](const MarkedFile& file) { return file.marked == inBase; });
  return found == marked.end() ? inBase : found->plain;
}

} // namespace ql::publish
