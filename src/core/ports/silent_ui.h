#pragma once

#include "core/ports/ui.h"

namespace ql {

// Shows nothing and answers OK to every question: for runs without a
// user, such as checks, benchmarks and fuzzing.
class SilentUi : public Ui {
public:
  MessageResult message(MessageKind, const std::string&, MessageButtons, int) override {
    return MessageResult::Ok;
  }
  void processEvents() override {}
  void progressOpen(const std::string&) override {}
  void progressText(const std::string&, const std::string&) override {}
  bool progressTextWanted() override { return false; }
  void progressOuter(int, int) override {}
  void progressInner(int, int) override {}
  void progressClose() override {}
  bool cancelRequested() override { return false; }
};

} // namespace ql
