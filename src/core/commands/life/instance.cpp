/*
 * Takes the instance name straight from files::ArchiveId, without adding anything of its own, and
 * shows a second start's notice.
 */
#include "core/commands/life/instance.h"

#include "core/files/archive_lock.h"

namespace ql {

std::string InstanceName(const std::string& userName, const std::filesystem::path& baseDir) {
  return files::ArchiveId(userName, baseDir);
}

void ReportRunningInstance(Ui& ui) {
  ui.message(MessageKind::Information, "Экземпляр этой программы уже запущен!", MessageButtons::Ok,
             21);
}

} // namespace ql
