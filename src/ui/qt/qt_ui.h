#pragma once

#include "core/ports/ui.h"

#include <QString>
#include <memory>
#include <string>

class QWidget;
class TfmProgress;

namespace ql {

// Message texts write "\n\r" between lines; a label wants plain line feeds.
QString MessageDisplayText(const std::string& text);

// The Ui port over Qt: one message box for every message, the shared
// progress window, event processing. Runs ask for events before each item;
// they are processed at most once a frame, and the progress window shows
// the latest texts and bars then.
class QtUi : public Ui {
public:
  explicit QtUi(QWidget* parent = nullptr);
  ~QtUi() override;

  MessageResult message(MessageKind kind, const std::string& text, MessageButtons buttons,
                        int helpTopic) override;
  void processEvents() override;
  void progressOpen(const std::string& caption) override;
  void progressText(const std::string& status, const std::string& text) override;
  bool progressTextWanted() override;
  void progressOuter(int position, int maximum) override;
  void progressInner(int position, int maximum) override;
  void progressClose() override;
  bool cancelRequested() override;

  void setParent(QWidget* parent) { parent_ = parent; }

private:
  // What the progress window is to show when events are next processed.
  struct Progress {
    std::string status;
    std::string text;
    int outer = 0;
    int outerMaximum = 0;
    int inner = 0;
    int innerMaximum = 0;
    bool textsChanged = false;
    bool barsChanged = false;
  };

  // A frame has passed since events were last processed.
  bool frameDue() const;
  void showProgress();

  QWidget* parent_;
  std::unique_ptr<TfmProgress> progress_;
  Progress pending_;
  static constexpr qint64 kFrameMs = 16;
  qint64 pumped_ = -kFrameMs; // when events were last processed, in milliseconds
};

} // namespace ql
