#pragma once

#include "core/commands/pages/generated_pages.h"
#include "core/ports/file_dialogs.h"
#include "core/state/main_state.h"
#include "core/viewer/browser_options.h"
#include "ui/mainwindow/command_guard.h"
#include "ui/qt/browser_callbacks.h"
#include "ui/widgets/uNotePanel.h"

#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class FindBar;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QSplitter;
class QTimer;
class QToolBar;
class QWebEngineView;
namespace ql {
class QtBrowser;
}

// pnMain, the right part of the main window: the browser with its find
// bar, the note panel below it, the address box (which the frame puts into
// its toolbar) and the page history menus. Its slots are the viewer's
// commands; after each the widgets follow the state and stateChanged()
// tells the frame.
class ViewerPane : public QWidget {
  Q_OBJECT
public:
  ViewerPane(ql::MainState& state, ql::Ui& ui, ql::FileDialogs& dialogs, CommandGuard guard,
             QWidget* parent = nullptr);
  ~ViewerPane() override;

  QComboBox* addressBox() const { return cbURLs; }
  QMenu* historyMenu(bool back) const { return back ? pmHistoryBack : pmHistoryForward; }
  QToolBar* noteBar() const { return dxDockNote; }
  ql::NoteView& noteView() { return *noteView_; }
  int noteHeight() const;
  void setNoteHeight(int height);
  const ql::BrowserOptions& browserOptions() const { return browserOptions_; }
  void setBrowserOptions(const ql::BrowserOptions& options);
  // The address box as the state holds it.
  void showAddress();
  // Runs a viewer command; the widgets follow the state either way.
  void run(const std::function<void()>& command);

public slots:
  void openArticleFromTree();
  void openLocation(const std::filesystem::path& location);
  void openBlankPage();
  void goBack();
  void goForward();
  void stop();
  void refresh();
  void goToAddress();
  // Goes to `address` (archive code page) as if it were typed.
  void openAddress(const std::string& address);
  // Opens a generated page's copy in BaseDir, when one was built.
  void showGeneratedPage(const ql::GeneratedPage& page);
  void fontSizeUp();
  void fontSizeDown();
  void openFindBar();
  void savePage();
  void printPage();
  void showPageSource();
  void editBrowserOptions();
  void addNote();
  void saveNote();
  void loadNote();
  void deleteNote();
  void setNotePinned(bool pinned);
  void deleteAllNotes();

signals:
  // The viewer's state changed: caption, status line, note pin.
  void stateChanged();
  // A page finished opening; `synced` when the trees now show its article.
  void pageOpened(bool synced);
  void noteEdited();
  void notePanelMoved();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildAddressBox();
  void buildHistoryMenus();
  void buildNotes();
  void watchDownloads();
  void applyBrowserOptions();
  void fillHistoryMenu(QMenu* menu, bool back);
  // Runs a command that navigates. The widgets follow when the load ends,
  // in the one paint that shows the page's title and tree: each paint
  // composes the whole window on the main thread and holds the engine's
  // load back. A load that takes longer, or never starts, shows them after
  // a short wait.
  void navigate(const std::function<void()>& command);
  void showState();
  // The state follows at once; the widgets wait while a load is held.
  void showStateUnlessHeld();
  // The browser's events.
  void navigationStarts(const std::string& location);
  void navigationEnded(const std::string& location);
  void statusTextChanged(const std::string& text);
  void progressChanged(int progress, int maximum);

  ql::MainState& state_;
  ql::Ui& ui_;
  ql::FileDialogs& dialogs_;
  CommandGuard guard_;
  QWebEngineView* WebBrowser = nullptr;
  ql::BrowserCallbacks events_;
  ql::QtBrowser* browser_ = nullptr; // owned by WebBrowser
  FindBar* pnFind = nullptr;
  QSplitter* SplitterNote = nullptr;
  QWidget* pnNote = nullptr;
  QToolBar* dxDockNote = nullptr;
  QPlainTextEdit* seNote = nullptr;
  QComboBox* cbURLs = nullptr;
  QMenu* pmHistoryBack = nullptr;
  QMenu* pmHistoryForward = nullptr;
  std::unique_ptr<NotePanelView> noteView_;
  ql::BrowserOptions browserOptions_;
  std::unique_ptr<QPrinter> printer_;
  QTimer* showLater_ = nullptr; // runs while the widgets wait for a load
};
