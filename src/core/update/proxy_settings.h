#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ql::update {

inline constexpr const char* kProxyIni = "Proxy.ini";

// BaseDir "Proxy.ini": section "Proxy", keys Host, Port and Use, Windows-1251
// and CR LF. Host and port are kept as typed.
struct ProxySettings {
  std::string host;
  std::string port;
  bool use = false;
};

// Values are trimmed, as Windows reads an ini file.
ProxySettings ParseProxyIni(std::string_view bytes);
// Nothing when the file does not exist or cannot be read.
std::optional<ProxySettings> LoadProxySettings(const std::filesystem::path& baseDir);
std::string SerializeProxyIni(const ProxySettings& settings);
// Through the atomic writer, which replaces a read-only file; throws
// files::FileWriteError. The caller checks the media first.
void SaveProxySettings(const std::filesystem::path& baseDir, const ProxySettings& settings);

// The port of a run: the box's number, 8080 when it does not hold one.
int ProxyPortNumber(std::string_view typed);

} // namespace ql::update
