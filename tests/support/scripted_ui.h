/*
 * Stands in for the user interface without drawing or blocking. Calls are recorded in public
 * fields for the test to inspect, while answers and switches come from fields that the test sets
 * beforehand.
 */
#pragma once

#include "core/ports/ui.h"

#include <deque>
#include <string>
#include <vector>

namespace ql::test {

// A Ui that records every message and answers from a script (OK when the
// script runs out).
class ScriptedUi : public Ui {
public:
  struct Message {
    MessageKind kind;
    std::string text;
    MessageButtons buttons;
    int helpTopic;
  };

  // Oldest first, so back() is the latest message.
  std::vector<Message> messages;
  std::deque<MessageResult> answers;
  int eventsProcessed = 0;
  // One entry per progress call, in call order, such as "outer 2/5" or "close"; a test can compare
  // the whole sequence.
  std::vector<std::string> progressLog;
  // Stays as set: each cancelRequested() returns it until the test changes it.
  bool cancel = false;
  bool textsWanted = true;

  MessageResult message(MessageKind kind, const std::string& text, MessageButtons buttons,
                        int helpTopic) override {
    // Recorded before the script is consulted, so messages answered by default are kept too.
    messages.push_back({kind, text, buttons, helpTopic});
    if (answers.empty())
      return MessageResult::Ok;
    const MessageResult answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void processEvents() override { ++eventsProcessed; }
  void progressOpen(const std::string& caption) override {
    progressLog.push_back("open " + caption);
  }
  void progressText(const std::string& status, const std::string& text) override {
    progressLog.push_back("text " + status + " " + text);
  }
  bool progressTextWanted() override { return textsWanted; }
  void progressOuter(int position, int maximum) override {
    progressLog.push_back("outer " + std::to_string(position) + "/" + std::to_string(maximum));
  }
  void progressInner(int position, int maximum) override {
    progressLog.push_back("inner " + std::to_string(position) + "/" + std::to_string(maximum));
  }
  void progressClose() override { progressLog.push_back("close"); }
  bool cancelRequested() override { return cancel; }
};

} // namespace ql::test
