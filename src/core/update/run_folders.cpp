/*
 * Finds where a relative name lands below the archive folder from directory listings kept in
 * memory. find walks the name part by part: listing reads a folder on its first request, lookup
 * picks the entry, and the path grows in the disk's own spelling. madeFolders and madeFile write
 * into the same listings, so a later find sees what the run has added. A folder is not read again
 * once cached, so these two must be told of new names.
 */
#include "core/update/run_folders.h"

#include "core/files/folder_listing.h"

#include <dirent.h>
#include <memory>
#include <vector>

namespace ql::update {
namespace {

// An empty folder is the archive folder itself and gets no leading "/", so the parts "a" and "b"
// grow to "a" and then "a/b". The keys of folders_ depend on this one form.
std::string joined(const std::string& folder, std::string_view part) {
  return folder.empty() ? std::string(part) : folder + "/" + std::string(part);
}

std::string parentOf(const std::string& relative) {
  const std::size_t slash = relative.rfind('/');
  return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// The parts of a name; none when one is empty, "." or "..".
struct CloseDir {
  void operator()(DIR* stream) const { ::closedir(stream); }
};

// The views point into the caller's text, which must outlive them. "a/b" gives two parts, while
// "a//b", "a/" and an empty name give none.
std::optional<std::vector<std::string_view>> partsOf(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..")
      return std::nullopt;
    parts.push_back(part);
    if (end == name.size())
      return parts;
    start = end + 1;
  }
}

} // namespace

RunFolders::RunFolders(std::filesystem::path dir, std::string realDir)
    : dir_(std::move(dir)), realDir_(std::move(realDir)) {}

RunFolders::Listing& RunFolders::listing(const std::string& relative) {
  // The entry is stored before the folder is opened, so a folder that could not be read stays
  // cached as unreadable and is not tried again.
  auto [found, added] = folders_.try_emplace(relative);
  Listing& folder = found->second;
  if (!added)
    return folder;
  const std::unique_ptr<DIR, CloseDir> stream(
      ::opendir((relative.empty() ? dir_ : dir_ / relative).c_str()));
  if (!stream)
    return folder; // unreadable: the disk answers for it
  while (const dirent* entry = ::readdir(stream.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    folder.entries.emplace(name, Entry{entry->d_type, false});
    // A second name with the same key clears the stored name but leaves the key, so a third one is
    // also seen as a repeat. With "A.htm" and "a.htm" on disk, "A.HTM" matches neither.
    auto [known, fresh] = folder.cases.try_emplace(files::FolderCaseKey(name), name);
    if (!fresh)
      known->second.clear();
  }
  folder.readable = true;
  return folder;
}

const std::pair<const std::string, RunFolders::Entry>* RunFolders::lookup(Listing& folder,
                                                                          std::string_view part) {
  const std::string name(part);
  if (const auto exact = folder.entries.find(name); exact != folder.entries.end())
    return &*exact;
  const auto match = folder.cases.find(files::FolderCaseKey(name));
  if (match == folder.cases.end() || match->second.empty())
    return nullptr;
  const auto entry = folder.entries.find(match->second);
  // The cases map is filled from the disk alone, but madeFile may since have marked the entry it
  // names as made. Such an entry no longer answers to another letter case.
  return entry == folder.entries.end() || entry->second.made ? nullptr : &*entry;
}

std::optional<RunFolders::Found> RunFolders::find(std::string_view name) {
  const auto parts = partsOf(name);
  if (realDir_.empty() || !parts)
    return std::nullopt;
  std::string relative;
  for (std::size_t i = 0; i < parts->size(); ++i) {
    Listing& folder = listing(relative);
    if (!folder.readable)
      return std::nullopt;
    const auto* entry = lookup(folder, (*parts)[i]);
    if (entry == nullptr) {
      // Nothing can exist below a missing part, so the rest is joined as written. With "docs" on
      // disk and nothing in it, "Docs/New/a.htm" gives "docs/New/a.htm".
      for (std::size_t rest = i; rest < parts->size(); ++rest)
        relative = joined(relative, (*parts)[rest]);
      return Found{Kind::Missing, relative};
    }
    // The entry's own name is used, not the part asked for, so the next listing is opened and
    // cached under the disk's spelling.
    relative = joined(relative, entry->first);
    const auto [type, made] = entry->second;
    const bool last = i + 1 == parts->size();
    if (type == DT_DIR && last)
      return Found{Kind::Folder, relative};
    if (type == DT_REG && last)
      return Found{made ? Kind::Made : Kind::File, relative};
    // A link, on the way or at the end, is judged by the disk: one folder
    // seen under two names could not tell what the run made in it.
    if (type != DT_DIR)
      return std::nullopt;
  }
  return std::nullopt; // a name has at least one part
}

void RunFolders::madeFolders(std::string_view relative) {
  const auto parts = partsOf(relative);
  if (!parts)
    return;
  std::string path;
  bool fresh = false;
  for (const std::string_view part : *parts) {
    Listing& folder = listing(path);
    path = joined(path, part);
    // Parts already listed are left alone. After the first new part, the ones below it are taken
    // as new too, without a look at the disk.
    if (!fresh && folder.entries.contains(std::string(part)))
      continue;
    // Made just now, so empty but for what the run puts there.
    folder.entries.insert_or_assign(std::string(part), Entry{DT_DIR, true});
    // This replaces a listing that an earlier request may have cached as unreadable, before the
    // folder existed.
    Listing& made = folders_[path];
    made = Listing{};
    made.readable = true;
    fresh = true;
  }
}

void RunFolders::madeFile(std::string_view relative) {
  const std::string path(relative);
  const std::string folder = parentOf(path);
  const std::string name = folder.empty() ? path : path.substr(folder.size() + 1);
  // Going through listing reads the parent first if needed. An existing entry is overwritten, so
  // find then answers Made where it answered File.
  listing(folder).entries.insert_or_assign(name, Entry{DT_REG, true});
}

} // namespace ql::update
