/*
 * Finds a folder's entry by name without regard to letter case, reading the folder on the first
 * question and answering later ones from the kept map.
 */
#include "core/files/folder_listing.h"

#include "core/text/cp1251.h"
#include "core/text/title_key.h"

namespace ql::files {

std::string FolderCaseKey(const std::string& utf8Name) {
  const auto bytes = text::fromUtf8(utf8Name);
  // Without a Windows-1251 form the raw bytes are the key, so case is not folded.
  return bytes ? text::lowerCase(*bytes) : "\x01" + utf8Name;
}

std::filesystem::path FolderListings::caseMatch(const std::filesystem::path& folder,
                                                const std::string& name) {
  auto [listing, added] = folders_.try_emplace(folder.string());
  if (added) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      std::string entry = it->path().filename().string();
      auto [known, fresh] = listing->second.try_emplace(FolderCaseKey(entry), entry);
      // The emptied name stays as a mark of ambiguity, so a third such entry cannot pass for
      // unique.
      if (!fresh)
        known->second.clear();
    }
  }
  const auto found = listing->second.find(FolderCaseKey(name));
  if (found == listing->second.end() || found->second.empty())
    return {};
  return folder / found->second;
}

} // namespace ql::files
