#pragma once

#include "platform/ui.h"

#include <iosfwd>

namespace ql {

// The command line's side of a run: messages go to a stream and every
// question is answered with OK.
class ConsoleUi : public Ui {
public:
  explicit ConsoleUi(std::ostream& out) : out_(out) {}

  MessageResult message(MessageKind kind, const std::string& text, MessageButtons buttons,
                        int helpTopic) override;
  void processEvents() override {}
  void progressOpen(const std::string&) override {}
  void progressText(const std::string&, const std::string&) override {}
  void progressOuter(int, int) override {}
  void progressInner(int, int) override {}
  void progressClose() override {}
  bool cancelRequested() override { return false; }

private:
  std::ostream& out_;
};

} // namespace ql
