/*
 * Replaces the browser, the message box, the note panel and the toolbars with objects that need no
 * window, so that commands can run inside a fuzz target. What a command does ends up in public
 * fields, which the target can preset before the call and read after it. Calls without a field to
 * land in are dropped.
 */
#pragma once

#include "core/commands/life/window_ports.h"
#include "core/commands/viewer/notes.h"
#include "core/ports/browser.h"
#include "core/ports/silent_ui.h"

#include <string>
#include <vector>

namespace ql::fuzz {

class NullBrowser : public Browser {
public:
  void navigate(const std::string&) override {}
  void stop() override {}
  void refresh() override { ++refreshes; }
  // Reports idle even right after navigate, so code that waits for a page to finish has nothing to
  // wait for.
  bool busy() const override { return false; }
  void setBodyBorderStyle(const std::string&) override {}
  int refreshes = 0;
};

// Answers OK and keeps the texts it was shown.
class RecordingUi : public SilentUi {
public:
  MessageResult message(MessageKind, const std::string& text, MessageButtons, int) override {
    messages.push_back(text);
    return MessageResult::Ok;
  }
  std::vector<std::string> messages;
};

class PlainNoteView : public NoteView {
public:
  int panelHeight() const override { return height; }
  void setPanelHeight(int h) override { height = h; }
  void showToolbar(bool) override {}
  std::string text() const override { return editor; }
  // Leaves isModified as it was: the flag changes only through setModified or a direct write to
  // the field.
  void setText(const std::string& t) override { editor = t; }
  bool modified() const override { return isModified; }
  void setModified(bool m) override { isModified = m; }
  void focusEditor() override {}

  int height = 100;
  std::string editor;
  bool isModified = false;
};

// Keeps the layout bytes as a window would.
class StoredToolbars : public ToolbarLayout {
public:
  std::string saveLayout() const override { return layout; }
  // Accepts whatever bytes it gets, and the next saveLayout returns them. The list keeps each call
  // in order, repeats included, while layout holds just the last one.
  bool restoreLayout(const std::string& bytes) override {
    restored.push_back(bytes);
    layout = bytes;
    return true;
  }
  BarStyle barStyle() const override { return style; }
  void setBarStyle(BarStyle s) override { style = s; }

  std::string layout;
  std::vector<std::string> restored;
  BarStyle style = BarStyle::Standard;
};

} // namespace ql::fuzz
