/*
 * Puts three existing widgets behind the NoteView interface, so that code using it needs no Qt
 * types.
 */
#pragma once

#include "core/commands/viewer/notes.h"

class QPlainTextEdit;
class QSplitter;
class QToolBar;

// pnNote below the browser: the splitter's lower part, its toolbar and
// seNote.
class NotePanelView : public ql::NoteView {
public:
  NotePanelView(QSplitter* splitter, QToolBar* toolbar, QPlainTextEdit* editor)
      : splitter_(splitter), toolbar_(toolbar), editor_(editor) {}

  int panelHeight() const override;
  void setPanelHeight(int height) override;
  void showToolbar(bool shown) override;
  std::string text() const override;
  void setText(const std::string& text) override;
  bool modified() const override;
  void setModified(bool modified) override;
  void focusEditor() override;

private:
  // The widgets are borrowed: this class does not delete them, and they must be valid whenever a
  // method is called.
  QSplitter* splitter_;
  QToolBar* toolbar_;
  QPlainTextEdit* editor_;
};
