/*
 * Reads the workspace folder from form.ini; a file that does not load gives an empty path too.
 */
#include "core/publish/publish_settings.h"

#include "core/files/ini_file.h"

namespace ql::publish {

std::filesystem::path LoadSiteRoot(const std::filesystem::path& baseDir) {
  const auto form = IniFile::load(baseDir / "form.ini");
  return form ? std::filesystem::path(form->value(kPublishSection, kSiteRootKey))
              : std::filesystem::path();
}

} // namespace ql::publish
