#pragma once

#include "core/ports/browser.h"

#include <functional>
#include <string>

namespace ql {

// The browser's events handed to functions, so that a widget can take them
// without being a BrowserEvents itself.
class BrowserCallbacks : public BrowserEvents {
public:
  std::function<void(const std::string&)> onBeforeNavigate;
  std::function<void(const std::string&)> onNavigateComplete;
  std::function<void()> onDocumentComplete;
  std::function<void(const std::string&)> onStatusTextChange;
  std::function<void(int, int)> onProgressChange;

  void beforeNavigate(const std::string& location) override;
  void navigateComplete(const std::string& location) override;
  void documentComplete() override;
  void statusTextChange(const std::string& text) override;
  void progressChange(int progress, int maximum) override;
};

} // namespace ql
