/*
 * Turns the message templates into message boxes and encodes typed text, with a report when that
 * fails.
 */
#include "core/forms/edit_messages.h"

#include "core/text/cp1251.h"

namespace ql {

MessageResult ShowMessage(Ui& ui, const EditMessage& message,
                          std::initializer_list<std::string> arguments) {
  std::string text = message.text;
  std::size_t from = 0;
  // For "[%d]" and the argument "12" the two characters "%d" go and "[12]" results. Arguments
  // beyond the last placeholder are ignored, and placeholders without an argument stay as they
  // are.
  for (const std::string& argument : arguments) {
    // Fill after the previous argument, so that a "%s" inside a title stays.
    const auto pos = text.find('%', from);
    if (pos == std::string::npos || pos + 1 >= text.size())
      break;
    text.replace(pos, 2, argument);
    from = pos + argument.size();
  }
  const auto buttons =
      message.kind == MessageKind::Confirmation ? MessageButtons::OkCancel : MessageButtons::Ok;
  return ui.message(message.kind, text, buttons, message.helpTopic);
}

std::optional<std::string> EncodeTyped(Ui* ui, const std::string& utf8) {
  text::EncodeError error;
  auto bytes = text::fromUtf8(utf8, &error);
  // A null Ui makes the failure silent; the caller then sees only the empty result.
  if (!bytes && ui != nullptr)
    ShowMessage(*ui, msg::kNotEncodable, {text::describe(error)});
  return bytes;
}

} // namespace ql
