#pragma once

#include <string>

namespace ql {

// The embedded web browser. Locations are the archive's code page, as
// every text of the core; a local location is reported back in its events
// as exactly the text that was navigated to.
class Browser {
public:
  virtual ~Browser() = default;
  virtual void navigate(const std::string& location) = 0;
  virtual void stop() = 0;
  // Reloads the shown page; reports no navigation, only document-complete.
  virtual void refresh() = 0;
  virtual bool busy() const = 0;
  // The style of the shown document's body border ("none" removes the frame).
  virtual void setBodyBorderStyle(const std::string& style) = 0;
};

// What the browser tells the program, delivered as calls on its thread.
class BrowserEvents {
public:
  virtual ~BrowserEvents() = default;
  virtual void beforeNavigate(const std::string& location) = 0;
  virtual void navigateComplete(const std::string& location) = 0;
  virtual void documentComplete() = 0;
  virtual void statusTextChange(const std::string& text) = 0;
  virtual void progressChange(int progress, int maximum) = 0;
};

} // namespace ql
