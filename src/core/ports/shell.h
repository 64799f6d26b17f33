#pragma once

#include <string>

namespace ql {

// The desktop's opener: an address (mailto:, http:, a file) goes to the
// user's mail program, web browser or file viewer.
class Shell {
public:
  virtual ~Shell() = default;
  // `address` is UTF-8, already percent-encoded where it needs to be.
  virtual void openAddress(const std::string& address) = 0;
};

// The program's help window, at a help topic (0: the contents).
class HelpViewer {
public:
  virtual ~HelpViewer() = default;
  virtual void showTopic(int topic) = 0;
};

} // namespace ql
