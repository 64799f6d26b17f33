/*
 * Plays the copy steps through in memory and records the folders to create, the files to copy and
 * their final names. Model holds the simulated folder contents, and each meeting changes both it
 * and the plan, so the order of the meetings decides the result. The first meeting that the model
 * cannot answer for ends the planning without a plan.
 */
#include "core/publish/copy_plan.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace ql::publish {
namespace fs = std::filesystem;
namespace {

// Marks a name in files_ that was there before the copy. Other values are indexes into plan.files,
// which start at 0.
constexpr int kPresent = -1;

class Model {
public:
  Model(const std::vector<fs::path>& files, const std::vector<fs::path>& folders) {
    for (const fs::path& file : files)
      files_.emplace(file.string(), kPresent);
    for (const fs::path& folder : folders)
      folders_.insert(folder.string());
  }

  // One meeting as steps 7 and 8 take it; false when the model cannot
  // answer for it.
  bool meet(const Meeting& meeting, CopyPlan& plan) {
    const std::string plain = meeting.plain.string();
    const fs::path markedPath = MarkedName(meeting.plain);
    const std::string marked = markedPath.string();
    if (folders_.contains(plain) || folders_.contains(marked))
      return false;
    // With a.htm met three times, the first meeting copies it, the second renames it to _a.htm
    // without copying again, and the third finds only _a.htm and changes nothing.
    if (const auto there = files_.find(plain); there != files_.end()) {
      if (!rename(there, marked, plan))
        return false;
      plan.result.marked.push_back({markedPath, meeting.plain});
      return true;
    }
    if (files_.contains(marked))
      return true;
    if (!makeParents(meeting.plain, plan))
      return false;
    // The index is taken before the push_back, so it is the position of the new entry.
    files_.emplace(plain, static_cast<int>(plan.files.size()));
    plan.files.push_back({meeting.source, meeting.plain, meeting.plain});
    ++(meeting.article ? plan.result.articles : plan.result.linked);
    return true;
  }

private:
  using Files = std::unordered_map<std::string, int>;

  // Moves a planned file to its marked name. If the meetings were a.htm, _a.htm, a.htm, the last
  // one puts the first file in the place of the second, whose entry stays in the list as dropped
  // so that the other indexes remain valid.
  bool rename(Files::iterator from, const std::string& to, CopyPlan& plan) {
    const int moved = from->second;
    const auto target = files_.find(to);
    if (moved == kPresent || (target != files_.end() && target->second == kPresent))
      return false;
    if (target != files_.end()) {
      plan.files[static_cast<std::size_t>(target->second)].dropped = true;
      target->second = moved;
    } else {
      files_.emplace(to, moved);
    }
    files_.erase(from);
    plan.files[static_cast<std::size_t>(moved)].finalName = to;
    return true;
  }

  // For a/b/c.htm this adds a and then a/b, parents first, and lists a folder only when it is not
  // yet known. A file in the place of a folder makes the plan fail.
  bool makeParents(const fs::path& name, CopyPlan& plan) {
    fs::path folder;
    for (const fs::path& part : name.parent_path()) {
      folder /= part;
      const std::string key = folder.string();
      if (files_.contains(key))
        return false;
      if (folders_.insert(key).second)
        plan.folders.push_back(folder);
    }
    return true;
  }

  Files files_;
  std::unordered_set<std::string> folders_;
};

} // namespace

fs::path MarkedName(const fs::path& plain) {
  return plain.parent_path() / ("_" + plain.filename().string());
}

std::optional<CopyPlan> PlanWorkspaceCopy(const std::vector<Meeting>& meetings,
                                          const std::vector<fs::path>& presentFiles,
                                          const std::vector<fs::path>& presentFolders) {
  Model model(presentFiles, presentFolders);
  CopyPlan plan;
  for (const Meeting& meeting : meetings)
    if (!model.meet(meeting, plan))
      return std::nullopt;
  return plan;
}

} // namespace ql::publish
