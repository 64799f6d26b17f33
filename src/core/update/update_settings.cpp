/*
 * Reads the update's keys from form.ini, carries them into a newly written one and builds download
 * addresses. ListAddress and BaseAddress add their own "/" after the site, so they expect siteUrl
 * in the form that SiteAddress leaves.
 */
#include "core/update/update_settings.h"

#include "core/ports/installation.h"
#include "core/text/cp1251.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace ql::update {

UpdateSettings ReadUpdateSettings(const IniFile& form) {
  UpdateSettings settings;
  settings.siteUrl = SiteAddress(form.value(kUpdateSection, "SiteUrl", kSiteUrl));
  // A value made up of slashes alone is empty by now and falls back to the default site.
  if (settings.siteUrl.empty())
    settings.siteUrl = kSiteUrl;
  const std::string limit = form.value(kUpdateSection, "MaxFileBytes");
  std::int64_t bytes = 0;
  const auto* end = limit.data() + limit.size();
  const auto parsed = std::from_chars(limit.data(), end, bytes);
  // The whole text must be one positive number. "0", "5000x" or a number too large for 64 bits
  // leaves the default limit.
  if (parsed.ec == std::errc() && parsed.ptr == end && bytes > 0)
    settings.maxFileBytes = bytes;
  const int wait = form.intValue(kUpdateSection, "CancelWaitMs", settings.cancelWaitMs);
  // Zero is accepted; a negative wait keeps the default.
  if (wait >= 0)
    settings.cancelWaitMs = wait;
  return settings;
}

UpdateSettings LoadUpdateSettings(const std::filesystem::path& baseDir) {
  const auto form = IniFile::load(baseDir / "form.ini");
  return ReadUpdateSettings(form ? *form : IniFile());
}

void KeepUpdateSettings(const IniFile& stored, IniFile& form) {
  // A key of this section that is missing from this list is not carried over. One that stored does
  // not hold leaves form as it is.
  for (const char* key : {"SiteUrl", "MaxFileBytes", "CancelWaitMs"})
    if (const auto value = stored.get(kUpdateSection, key))
      form.set(kUpdateSection, key, *value);
}

std::string SiteAddress(std::string_view given) {
  while (given.ends_with('/'))
    given.remove_suffix(1);
  return std::string(given);
}

std::string ListAddress(const std::string& siteUrl, const char* listFile) {
  return siteUrl + "/new/" + listFile;
}

std::string BaseAddress(const std::string& siteUrl, std::string_view name) {
  std::string address = siteUrl + "/base/";
  // Escapes are made from the UTF-8 bytes, so one Cyrillic letter becomes two: the Windows-1251
  // byte E0 gives "%D0%B0".
  for (const char c : text::toUtf8(name)) {
    // As a signed char, a byte above 127 would be negative and print as more than two hex digits.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/') {
      address += '/';
    } else if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
               (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
      address += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      address += escaped;
    }
  }
  return address;
}

} // namespace ql::update
