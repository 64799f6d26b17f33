#pragma once

#include "core/ports/silent_ui.h"

#include <iosfwd>

namespace ql {

// The command line's side of a run: messages go to a stream and every
// question is answered with OK.
class ConsoleUi : public SilentUi {
public:
  explicit ConsoleUi(std::ostream& out) : out_(out) {}

  MessageResult message(MessageKind kind, const std::string& text, MessageButtons buttons,
                        int helpTopic) override;

private:
  std::ostream& out_;
};

} // namespace ql
