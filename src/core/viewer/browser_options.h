#pragma once

#include <string>

namespace ql {

class IniFile;

// What the reader may set for the embedded browser; kept in form.ini.
struct BrowserOptions {
  bool javaScript = true;
  bool images = true;
  std::string defaultEncoding = "windows-1251"; // for pages without a charset

  bool operator==(const BrowserOptions&) const = default;
};

// The encodings offered; a stored name outside them falls back to the first.
inline constexpr const char* kPageEncodings[] = {"windows-1251", "koi8-r", "utf-8", "iso-8859-5",
                                                 "ibm866"};

void StoreBrowserOptions(const BrowserOptions& options, IniFile& ini);
BrowserOptions RestoreBrowserOptions(const IniFile& ini);

} // namespace ql
