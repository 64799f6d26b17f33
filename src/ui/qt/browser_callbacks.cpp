/*
 * Each event goes straight to its std::function on the calling thread. Calling an empty one throws
 * std::bad_function_call, so set each handler before its event can arrive.
 */
#include "ui/qt/browser_callbacks.h"

namespace ql {

void BrowserCallbacks::beforeNavigate(const std::string& location) {
  onBeforeNavigate(location);
}

void BrowserCallbacks::navigateComplete(const std::string& location) {
  onNavigateComplete(location);
}

void BrowserCallbacks::documentComplete() {
  onDocumentComplete();
}

void BrowserCallbacks::statusTextChange(const std::string& text) {
  onStatusTextChange(text);
}

void BrowserCallbacks::progressChange(int progress, int maximum) {
  onProgressChange(progress, maximum);
}

} // namespace ql
