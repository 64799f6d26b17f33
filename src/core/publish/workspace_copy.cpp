#include "core/publish/workspace_copy.h"

#include "core/files/base_path.h"
#include "core/publish/workspace.h"
#include "core/text/cp1251.h"
#include "core/update/list_names.h"

#include <algorithm>

namespace ql::publish {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kNoName = "_none_.html";

// The text after the first "|"; before it with `before`.
std::string_view fieldOf(std::string_view line, bool before) {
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

fs::path markedName(const fs::path& plain) {
  return plain.parent_path() / ("_" + plain.filename().string());
}

void copyOne(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  if (!error)
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error)
    throw PublishError("Не удалось скопировать \"" + from.string() + "\" в \"" + to.string() +
                       "\": " + error.message());
}

// One meeting of a listed name; true when the file was copied.
bool meet(const files::BaseFolder& base, const Workspace& workspace, std::string_view stored,
          WorkspaceCopy& copy) {
  if (!update::IsPlainRelativeName(stored))
    return false;
  const fs::path source = base.resolve(stored);
  std::error_code error;
  if (source.empty() || !fs::is_regular_file(source, error))
    return false;
  const fs::path plain = workspaceName(stored);
  const fs::path marked = markedName(plain);
  if (fs::exists(workspace.base / plain, error)) {
    fs::rename(workspace.base / plain, workspace.base / marked, error);
    if (error)
      throw PublishError("Не удалось переименовать \"" + (workspace.base / plain).string() +
                         "\": " + error.message());
    copy.marked.push_back({marked, plain});
    return false;
  }
  if (fs::exists(workspace.base / marked, error))
    return false;
  copyOne(source, workspace.base / plain);
  return true;
}

} // namespace

void CopyArticleFiles(const files::BaseFolder& base, const Workspace& workspace,
                      const std::vector<std::string>& newArticles, WorkspaceCopy& copy) {
  for (const std::string& line : newArticles)
    if (meet(base, workspace, fieldOf(line, true), copy))
      ++copy.articles;
}

void CopyLinkedFiles(const files::BaseFolder& base, const Workspace& workspace,
                     const std::vector<std::string>& linkedFiles, WorkspaceCopy& copy) {
  for (const std::string& line : linkedFiles)
    if (meet(base, workspace, fieldOf(line, false), copy))
      ++copy.linked;
}

void RestorePlainNames(const fs::path& upload, const std::vector<MarkedFile>& marked) {
  std::error_code error;
  for (const MarkedFile& file : marked)
    if (fs::exists(upload / file.marked, error) && !fs::exists(upload / file.plain, error))
      fs::rename(upload / file.marked, upload / file.plain, error);
}

fs::path UploadName(const fs::path& inBase, const std::vector<MarkedFile>& marked) {
  const auto found = std::find_if(marked.begin(), marked.end(),
                                  [&](const MarkedFile& file) { return file.marked == inBase; });
  return found == marked.end() ? inBase : found->plain;
}

} // namespace ql::publish
