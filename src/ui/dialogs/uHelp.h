#pragma once

#include "core/ports/shell.h"

#include <QDialog>
#include <filesystem>

class QApplication;
class QTextBrowser;

// The help window: the program's help pages, at a topic.
class TfmHelp : public QDialog {
public:
  explicit TfmHelp(std::filesystem::path folder, QWidget* parent = nullptr);
  // False when the topic has no page (the contents are shown instead).
  bool showTopic(int topic);
  QTextBrowser* browser() const { return browser_; }

private:
  std::filesystem::path folder_;
  QTextBrowser* browser_;
};

namespace ql {

// Where the help pages are; HelpFolder(ProgramFolder()) until set.
void SetHelpFolder(const std::filesystem::path& folder);
// Shows the topic in the one help window, which stays usable over a modal
// dialog or message box.
TfmHelp* ShowHelpTopic(int topic);

class QtHelpViewer : public HelpViewer {
public:
  void showTopic(int topic) override { ShowHelpTopic(topic); }
};

// Every "&Справка" button (a push button with the helpTopic property) of
// every window opens its topic.
void InstallHelpButtons(QApplication& app);

} // namespace ql
