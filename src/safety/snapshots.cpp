/*
 * Keeps copies of the article tree in the base folder and picks the one to start from. StartupLoad
 * fills state.tree, and TakeStartupSnapshots writes that tree out, so the tree must be loaded
 * before the snapshots are taken.
 */
#include "safety/snapshots.h"

#include "app/main_state.h"
#include "text/cp1251.h"
#include "text/title_key.h"
#include "tree/tree_file.h"

#include <algorithm>
#include <cstdio>

namespace ql {
namespace {

std::string nameKey(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const auto bytes = text::fromUtf8(name);
  return bytes ? text::lowerCase(*bytes) : name;
}

} // namespace

std::string DailyCopyName(const Date& date) {
  char name[32];
  // Zero padding makes name order equal date order, as in tree_20240305.day; the pruning of old
  // copies relies on it.
  std::snprintf(name, sizeof name, "tree_%04d%02d%02d.day", date.year, date.month, date.day);
  return name;
}

std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder,
                                                      const std::string& extension) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  const std::string wanted = text::lowerCase(extension);
  // A folder that is missing or cannot be read gives an empty list, not an exception.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error) && text::lowerCase(it->path().extension().string()) == wanted)
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return nameKey(a) < nameKey(b); });
  return files;
}

bool StartupLoad(MainState& state, Ui& ui) {
  const auto autosave = state.baseDir / kTreeAuto;
  std::error_code error;
  if (state.crashFound && std::filesystem::exists(autosave, error)) {
    // The message appears only once the autosave has loaded; a damaged one falls through to the
    // regular tree below.
    if (LoadTreeFile(state.tree, autosave).ok) {
      ui.message(MessageKind::Information,
                 "В Н И М А Н И Е\n\r\n\rВ прошлый раз программа была закрыта некорректно!\n\r"
                 "Данные не утеряны! Дерево статей загружено из резервной копии!",
                 MessageButtons::Ok, 24);
      return true;
    }
  }
  return LoadTreeFile(state.tree, state.treePath()).ok;
}

void TakeStartupSnapshots(MainState& state, const Date& today) {
  if (!state.startedFromHardDisk)
    return;
  std::error_code error;
  std::filesystem::create_directories(state.baseDir, error);
  const auto first = state.baseDir / kTreeFirst;
  // Written only when absent, so later starts leave the first copy as it is.
  if (!std::filesystem::exists(first, error))
    SaveTreeFile(state.tree, first);
  // Replaced in one rename, so a crash here never leaves no tree.last.
  SaveTreeFile(state.tree, state.baseDir / kTreeLast);

  auto daily = FilesWithExtension(state.baseDir, ".day");
  // The list is sorted oldest first and the last three stay: of five copies, indexes 0 and 1 go.
  // Adding to i instead of subtracting from size() avoids unsigned wraparound with fewer than
  // three. Any .day file in the folder counts, whatever its name.
  for (std::size_t i = 0; i + 3 < daily.size(); ++i)
    std::filesystem::remove(daily[i], error);
  const auto todays = state.baseDir / DailyCopyName(today);
  // The day's first start makes the copy; later starts that day keep it.
  if (!std::filesystem::exists(todays, error))
    SaveTreeFile(state.tree, todays);
}

} // namespace ql
