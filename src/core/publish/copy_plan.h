#pragma once

#include "core/publish/workspace_copy.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace ql::publish {

// One meeting of a listed name whose file the archive holds. Names are
// relative to new/base/, "/" between folders.
struct Meeting {
  std::filesystem::path source; // on disk
  std::filesystem::path plain;
  bool article = true;
};

// A file the steps copy and the name it ends up with; `dropped` when a
// later rename put another file in its place.
struct PlannedFile {
  std::filesystem::path source;
  std::filesystem::path copiedAs;
  std::filesystem::path finalName;
  bool dropped = false;
};

struct CopyPlan {
  std::vector<std::filesystem::path> folders; // to create, each after its parent
  std::vector<PlannedFile> files;             // in the order the steps copy them
  WorkspaceCopy result;
};

// What the copy steps leave in new/base/, worked out without asking the
// file system, from what the folder holds before them (files and folders
// met on the way there). None where a meeting would touch a folder, a file
// on the way to a name, or a file that was there before: those take the
// file system's own answers.
std::optional<CopyPlan> PlanWorkspaceCopy(const std::vector<Meeting>& meetings,
                                          const std::vector<std::filesystem::path>& presentFiles,
                                          const std::vector<std::filesystem::path>& presentFolders);

// The name a file met twice gets: a leading "_" on its last part.
std::filesystem::path MarkedName(const std::filesystem::path& plain);

} // namespace ql::publish
