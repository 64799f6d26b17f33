#pragma once

#include <optional>
#include <string>

namespace ql {

// The modal input box: a caption, a prompt and an edit line. Texts are
// UTF-8; nothing means the user cancelled.
class InputBox {
public:
  virtual ~InputBox() = default;
  virtual std::optional<std::string> inputQuery(const std::string& caption,
                                                const std::string& prompt,
                                                const std::string& initialText) = 0;
};

} // namespace ql
