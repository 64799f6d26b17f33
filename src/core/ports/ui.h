#pragma once

#include <string>

namespace ql {

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class MessageButtons { Ok, OkCancel };
enum class MessageResult { Ok, Cancel };

// The user's side of every command: message boxes with help topics, the
// progress window and the processing of pending window events. All texts
// are UTF-8.
class Ui {
public:
  virtual ~Ui() = default;

  // A modal message box; the Help button shows `helpTopic` (none when 0).
  virtual MessageResult message(MessageKind kind, const std::string& text, MessageButtons buttons,
                                int helpTopic) = 0;

  // Lets the window repaint and take input between steps of a long run.
  virtual void processEvents() = 0;

  // The shared progress window of long runs. `outer` and `inner` are the
  // two bars; a maximum of 0 leaves the bar's range at 0..100.
  virtual void progressOpen(const std::string& caption) = 0;
  virtual void progressText(const std::string& status, const std::string& text) = 0;
  // Whether a text set now would be seen. A window shows the latest texts
  // when it next processes events, and runs that fit a title to the bar for
  // each item spare that work where it would not be.
  virtual bool progressTextWanted() { return true; }
  virtual void progressOuter(int position, int maximum) = 0;
  virtual void progressInner(int position, int maximum) = 0;
  virtual void progressClose() = 0;
  // True once the user asked to cancel (Esc in the progress window) since
  // the window was opened.
  virtual bool cancelRequested() = 0;
};

// Formats a message as the program's texts are written: "\n\r" between
// lines, %s and %d filled in printf style.
std::string formatMessage(const char* pattern, const std::string& argument);
std::string formatMessage(const char* pattern, long long argument);

} // namespace ql
