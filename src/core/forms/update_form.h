#pragma once

#include "core/forms/form_controls.h"
#include "core/update/proxy_settings.h"

#include <filesystem>

namespace ql::form {

// The proxy box of the update dialog: cbUseProxy, edProxy, lbTwoPoints and
// edProxyPort, greyed while the box is unticked. Texts are UTF-8.
struct ProxyBox {
  bool useProxy = false; // cbUseProxy
  EditBox edProxy;
  Control lbTwoPoints;
  EditBox edProxyPort;
  SystemColours colours;

  // Showing the dialog: the box unticked, then Proxy.ini when it exists.
  void load(const std::filesystem::path& baseDir);
  // cbUseProxy ticked or unticked.
  void setUseProxy(bool on);
  // Proxy.ini as the box holds it, texts as typed.
  update::ProxySettings settings() const;
};

} // namespace ql::form
