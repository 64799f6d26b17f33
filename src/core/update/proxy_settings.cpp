/*
 * Reads and writes the proxy settings as the Proxy section of an INI text. Loading parses the
 * whole file; saving serialises the settings and hands them to the atomic writer. Parsing skips
 * what it does not recognise, so absent keys keep the defaults of ProxySettings. The port stays
 * text here and becomes a number only in ProxyPortNumber.
 */
#include "core/update/proxy_settings.h"

#include "core/files/atomic_file.h"
#include "core/text/title_key.h"
#include "core/update/update_lists.h"

#include <charconv>

namespace ql::update {

ProxySettings ParseProxyIni(std::string_view bytes) {
  ProxySettings settings;
  bool inProxy = false;
  for (const std::string& line : SplitListLines(bytes)) {
    const std::string_view trimmed = text::trimmed(line);
    if (trimmed.starts_with('[') && trimmed.ends_with(']')) {
      // A header with another name switches the section off again, so its keys are ignored.
      inProxy = text::sameTextIgnoringCase(trimmed.substr(1, trimmed.size() - 2), "Proxy");
      continue;
    }
    // Splits at the first "=", so "Host=a=b" gives the value "a=b". When a key is repeated, the
    // last one wins.
    const std::size_t equals = line.find('=');
    if (!inProxy || equals == std::string::npos)
      continue;
    const std::string_view key = text::trimmed(std::string_view(line).substr(0, equals));
    const std::string value(text::trimmed(std::string_view(line).substr(equals + 1)));
    if (text::sameTextIgnoringCase(key, "Host"))
      settings.host = value;
    else if (text::sameTextIgnoringCase(key, "Port"))
      settings.port = value;
    else if (text::sameTextIgnoringCase(key, "Use"))
      settings.use = text::lowerCase(value) == "true";
  }
  return settings;
}

std::optional<ProxySettings> LoadProxySettings(const std::filesystem::path& baseDir) {
  // A file that cannot be read gives no settings, unlike an empty one, which gives the defaults.
  const auto bytes = files::readWholeFile(baseDir / kProxyIni);
  if (!bytes)
    return std::nullopt;
  return ParseProxyIni(*bytes);
}

std::string SerializeProxyIni(const ProxySettings& settings) {
  return "[Proxy]\r\nHost=" + settings.host + "\r\nPort=" + settings.port +
         "\r\nUse=" + (settings.use ? "true" : "false") + "\r\n";
}

void SaveProxySettings(const std::filesystem::path& baseDir, const ProxySettings& settings) {
  files::writeFileAtomically(baseDir / kProxyIni, SerializeProxyIni(settings));
}

int ProxyPortNumber(std::string_view typed) {
  int port = 0;
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), port);
  // The whole text must be a number: "3128" gives 3128, while "80a", " 80" and an empty text fall
  // back to 8080.
  if (error != std::errc() || end != typed.data() + typed.size() || typed.empty())
    return 8080;
  return port;
}

} // namespace ql::update
