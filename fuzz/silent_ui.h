#pragma once

#include "platform/ui.h"

namespace ql::fuzz {

// Answers OK to every question so that the listing paths run too.
class SilentUi : public Ui {
public:
  MessageResult message(MessageKind, const std::string&, MessageButtons, int) override {
    return MessageResult::Ok;
  }
  void processEvents() override {}
  void progressOpen(const std::string&) override {}
  void progressText(const std::string&, const std::string&) override {}
  void progressOuter(int, int) override {}
  void progressInner(int, int) override {}
  void progressClose() override {}
  bool cancelRequested() override { return false; }
};

} // namespace ql::fuzz
