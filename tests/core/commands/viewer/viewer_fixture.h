#pragma once

#include "core/commands/viewer/navigation.h"
#include "core/commands/viewer/notes.h"
#include "core/ports/browser.h"
#include "core/state/main_state.h"
#include "core/viewer/location.h"
#include "support/archive_fixture.h"

#include <deque>
#include <string>
#include <vector>

namespace ql::test {

// A browser that loads when the test lets it: navigations wait in a queue
// and `settle` delivers their events as the real one would.
class ScriptedBrowser : public Browser {
public:
  std::deque<std::string> pending;
  std::vector<std::string> navigations;
  int refreshes = 0;
  int stops = 0;
  std::string bodyBorder;

  void navigate(const std::string& location) override {
    navigations.push_back(location);
    pending.push_back(location);
  }
  void stop() override { ++stops; }
  void refresh() override { ++refreshes; }
  bool busy() const override { return !pending.empty(); }
  void setBodyBorderStyle(const std::string& style) override { bodyBorder = style; }
};

// pnNote and seNote as plain values.
class FakeNoteView : public NoteView {
public:
  int height = 100;
  std::vector<int> heights;
  bool toolbar = true;
  int toolbarChanges = 0; // hidden or shown: laid out and painted again
  std::string editor;
  bool isModified = false;
  int focused = 0;

  int panelHeight() const override { return height; }
  void setPanelHeight(int h) override {
    height = h;
    heights.push_back(h);
  }
  void showToolbar(bool shown) override {
    toolbarChanges += shown != toolbar ? 1 : 0;
    toolbar = shown;
  }
  std::string text() const override { return editor; }
  void setText(const std::string& t) override { editor = t; }
  bool modified() const override { return isModified; }
  void setModified(bool m) override { isModified = m; }
  void focusEditor() override { ++focused; }
};

// An archive with articles in a temporary folder, a scripted browser and
// note panel.
class ViewerFixture : public ArchiveFixture {
protected:
  // Delivers every queued navigation: before-navigate, navigate-complete
  // and document-complete, including those that the events start.
  void settle() {
    for (int guard = 0; !browser.pending.empty(); ++guard) {
      ASSERT_LT(guard, 20) << "navigations do not come to rest";
      const std::string location = browser.pending.front();
      browser.pending.pop_front();
      BeforeNavigate(state, location);
      NavigateComplete(state, browser, note, location);
      DocumentComplete(browser);
    }
  }
  void open(const std::string& location) {
    OpenLocation(state, browser, location);
    settle();
  }
  // A link clicked inside the shown page.
  void follow(const std::string& location) {
    browser.pending.push_back(location);
    settle();
  }
  std::string at(const char* fileName) const { return ArticleLocation(state.baseDir, fileName); }
  std::string caption() const { return text::toUtf8(state.viewer.caption); }
  const TreeNode* article(int category, int sub, int index) const {
    return state.tree.top(category)->child(sub)->child(index);
  }

  ScriptedBrowser browser;
  FakeNoteView note;
};

} // namespace ql::test
