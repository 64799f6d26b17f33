#pragma once

#include "core/files/ini_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ql::update {

// The update's own keys in form.ini, section "Update": SiteUrl (a mirror of
// the project site), MaxFileBytes (the size limit of one download) and
// CancelWaitMs (the wait of every cancel check in the dialog).
inline constexpr const char* kUpdateSection = "Update";

struct UpdateSettings {
  std::string siteUrl; // no trailing "/"; may hold a path
  std::int64_t maxFileBytes = 64LL * 1024 * 1024;
  int cancelWaitMs = 1000;
};

// The installation's defaults, overridden by what form.ini sets.
UpdateSettings ReadUpdateSettings(const IniFile& form);
UpdateSettings LoadUpdateSettings(const std::filesystem::path& baseDir);

// form.ini is written anew at every close: the update's keys of the file
// on disk go into the new one.
void KeepUpdateSettings(const IniFile& stored, IniFile& form);

// A site address as given: trailing "/" dropped.
std::string SiteAddress(std::string_view given);

// SiteUrl + "/new/" + the list's name.
std::string ListAddress(const std::string& siteUrl, const char* listFile);
// SiteUrl + "/base/" + a listed name, "\" read as "/", the rest
// percent-encoded as UTF-8 where a URL needs it.
std::string BaseAddress(const std::string& siteUrl, std::string_view name);

} // namespace ql::update
