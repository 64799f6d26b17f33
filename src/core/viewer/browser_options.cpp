/*
 * Writes the browser options to the "Properties" section of an ini file and reads them back. The
 * two functions must agree on the key names.
 */
#include "core/viewer/browser_options.h"

#include "core/files/ini_file.h"

#include <algorithm>
#include <iterator>

namespace ql {
namespace {

constexpr const char* kSection = "Properties";

} // namespace

void StoreBrowserOptions(const BrowserOptions& options, IniFile& ini) {
  ini.setInt(kSection, "WebBrowser.JavaScript", options.javaScript ? 1 : 0);
  ini.setInt(kSection, "WebBrowser.Images", options.images ? 1 : 0);
  ini.set(kSection, "WebBrowser.DefaultEncoding", options.defaultEncoding);
}

BrowserOptions RestoreBrowserOptions(const IniFile& ini) {
  BrowserOptions options;
  // A missing key counts as on, and so does any number but 0.
  options.javaScript = ini.intValue(kSection, "WebBrowser.JavaScript", 1) != 0;
  options.images = ini.intValue(kSection, "WebBrowser.Images", 1) != 0;
  const std::string encoding = ini.value(kSection, "WebBrowser.DefaultEncoding");
  // The comparison is exact, so "UTF-8" in capitals is not known and the default "windows-1251"
  // stays.
  const bool known = std::any_of(std::begin(kPageEncodings), std::end(kPageEncodings),
                                 [&](const char* name) { return encoding == name; });
  if (known)
    options.defaultEncoding = encoding;
  return options;
}

} // namespace ql
