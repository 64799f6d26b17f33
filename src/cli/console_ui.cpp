#include "cli/console_ui.h"

#include "cli/terminal_text.h"

#include <ostream>

namespace ql {

MessageResult ConsoleUi::message(MessageKind, const std::string& text, MessageButtons, int) {
  std::string plain = text;
  // Messages separate their lines with LF CR; a terminal wants LF.
  std::erase(plain, '\r');
  out_ << cli::PrintableMessage(plain) << '\n';
  return MessageResult::Ok;
}

} // namespace ql
