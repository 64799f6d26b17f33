#pragma once

#include <filesystem>

namespace ql::publish {

// form.ini of the archive: section "Publish", key "SiteRoot", the folder of
// the site workspace (UTF-8 path).
inline constexpr const char* kPublishSection = "Publish";
inline constexpr const char* kSiteRootKey = "SiteRoot";

// Empty when form.ini does not set it.
std::filesystem::path LoadSiteRoot(const std::filesystem::path& baseDir);

} // namespace ql::publish
