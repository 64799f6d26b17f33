#pragma once

#include "core/ports/ui.h"

#include <QString>
#include <memory>

class QWidget;
class TfmProgress;

namespace ql {

// Message texts write "\n\r" between lines; a label wants plain line feeds.
QString MessageDisplayText(const std::string& text);

// The Ui port over Qt: one message box for every message, the shared
// progress window, event processing.
class QtUi : public Ui {
public:
  explicit QtUi(QWidget* parent = nullptr);
  ~QtUi() override;

  MessageResult message(MessageKind kind, const std::string& text, MessageButtons buttons,
                        int helpTopic) override;
  void processEvents() override;
  void progressOpen(const std::string& caption) override;
  void progressText(const std::string& status, const std::string& text) override;
  void progressOuter(int position, int maximum) override;
  void progressInner(int position, int maximum) override;
  void progressClose() override;
  bool cancelRequested() override;

  void setParent(QWidget* parent) { parent_ = parent; }

private:
  QWidget* parent_;
  std::unique_ptr<TfmProgress> progress_;
};

} // namespace ql
