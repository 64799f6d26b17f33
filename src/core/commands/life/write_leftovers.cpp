#include "core/commands/life/write_leftovers.h"

#include "core/commands/life/startup.h"
#include "core/commands/viewer/font_size.h"
#include "core/files/atomic_leftovers.h"
#include "core/viewer/location.h"

#include <string_view>

namespace ql {
namespace {

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

// The files the program writes in BaseDir itself: a user's hidden files
// there that happen to look like a temporary stay.
bool writtenInBase(std::string_view name) {
  for (const char* fixed :
       {kCrashMarker, kInterfaceIni, kInterfaceBak, kFormIni, kTempPageName, kStyleSheet})
    if (name == fixed)
      return true;
  // Tree files: tree.info, the snapshots, the daily copies, the backups and a
  // tree file named on the command line.
  for (const char* extension : {".info", ".first", ".last", ".auto", ".day", ".tree"})
    if (endsWith(name, extension))
      return true;
  return false;
}

bool anyTarget(std::string_view) {
  return true;
}

} // namespace

int RemoveWriteLeftovers(const std::filesystem::path& baseDir) {
  // The working folders hold only files of ours; a link in their place is
  // not followed.
  return files::RemoveAtomicWriteLeftovers(baseDir, true, writtenInBase) +
         files::RemoveAtomicWriteLeftovers(baseDir / kNotesFolder, false, anyTarget) +
         files::RemoveAtomicWriteLeftovers(baseDir / kHistoryFolder, false, anyTarget);
}

} // namespace ql
