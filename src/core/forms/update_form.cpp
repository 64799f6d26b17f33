#include "core/forms/update_form.h"

#include "core/text/cp1251.h"

namespace ql::form {

void ProxyBox::load(const std::filesystem::path& baseDir) {
  setUseProxy(false);
  if (const auto stored = update::LoadProxySettings(baseDir)) {
    edProxy.text = text::toUtf8(stored->host);
    edProxyPort.text = text::toUtf8(stored->port);
    setUseProxy(stored->use);
  }
}

void ProxyBox::setUseProxy(bool on) {
  useProxy = on;
  SetControlEditable(edProxy, on, colours);
  SetControlEditable(lbTwoPoints, on);
  SetControlEditable(edProxyPort, on, colours);
}

update::ProxySettings ProxyBox::settings() const {
  // A typed character the code page cannot hold is kept out rather than
  // replaced: the box is saved without it.
  return {text::fromUtf8(edProxy.text).value_or(std::string()),
          text::fromUtf8(edProxyPort.text).value_or(std::string()), useProxy};
}

} // namespace ql::form
