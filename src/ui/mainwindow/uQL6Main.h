#pragma once

#include "core/commands/catalogue/tree_display_commands.h"
#include "core/commands/catalogue/tree_menus.h"
#include "core/commands/life/startup.h"
#include "core/commands/life/window_ports.h"
#include "core/commands/pages/generated_pages.h"
#include "core/ports/clock.h"
#include "core/ports/commands.h"
#include "core/state/main_state.h"
#include "ui/dialogs/qt_edit_dialogs.h"
#include "ui/dialogs/uRestoreTree.h"
#include "ui/mainwindow/command_guard.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/qt_file_dialogs.h"

#include <QList>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QSplitter;
class QToolBar;
class LeftPanel;
class ViewerPane;
class QWidgetAction;

// What the main window is started with.
struct MainWindowSetup {
  ql::Ui& ui;
  const ql::SystemInfo& system;
  std::filesystem::path baseDir;
  std::optional<std::string> treeParameter;  // the first command-line parameter
  bool holdsArchiveLock = false;             // files::ArchiveLockFile is ours
  ql::StartupTreePreload* preload = nullptr; // the tree file read ahead, if any
};

// One entry of a menu or toolbar: a command, shown with its own caption or
// with the caption given here, or a separator.
struct CommandSeparator {};
inline constexpr CommandSeparator kSeparator;
struct CommandItem {
  CommandItem(ql::Command command, const char* caption = nullptr)
      : command(command), caption(caption) {}
  CommandItem(CommandSeparator) {}
  std::optional<ql::Command> command;
  const char* caption = nullptr; // UTF-8
};
using CommandItems = std::initializer_list<CommandItem>;

// The main window: the frame into which every command hangs.
class TfmQL6Main : public QMainWindow, private ql::ToolbarLayout, private ql::WindowPlacement {
public:
  explicit TfmQL6Main(const MainWindowSetup& setup, QWidget* parent = nullptr);
  ~TfmQL6Main() override;

  ql::MainState& state() { return state_; }
  const ql::CloseResult& closeResult() const { return closeResult_; }
  using Command = ql::Command;
  QAction* action(Command command) const { return actions_[static_cast<std::size_t>(command)]; }
  // By the object name that stored layouts and the tests know a command by;
  // null for a name that is none.
  QAction* action(const QString& objectName) const;
  // Every command's action, in the order of the command table.
  QList<QAction*> actions() const { return {actions_.begin(), actions_.end()}; }
  ql::BarStyle barStyle() const override { return style_; }
  void setBarStyle(ql::BarStyle style) override;
  // Shows the window as form.ini placed it.
  void showPlaced();
  // Runs every update handler now (the window does it when idle).
  void updateActions();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // uQL6Main.cpp: the regions and what every other file of the frame uses;
  // it calls none of them.
  void buildLayout();
  void buildStatusBar();
  void setLeftWidth(int width);
  void refreshCounts();
  void alignProgressWithTree();
  void scheduleUpdate();
  // Runs the update handlers now.
  void updateActionsNow();
  // Runs any command: the media is judged anew and an error is shown.
  void runCommand(const std::function<void()>& command);
  // Runs a command that changes the tree; a file that cannot be written
  // abandons it with the error shown, and the views follow the tree either
  // way.
  void runTreeCommand(const std::function<void()>& command);
  ql::LifePorts ports();
  ql::LeftPanel leftPanel() const;
  void applyLeftPanel(const ql::LeftPanel& panel);
  ql::ViewFacts viewFacts() const;
  void showStatusField(const ql::StatusField& field);

  // uQL6MainActions.cpp: the actions of the command table, menus, toolbars.
  void buildActions();
  void buildMenus();
  void buildToolbars();
  void connectHandlers();
  QMenu* addCommandMenu(QMenu* parent, const QString& caption, CommandItems items);
  void addCommandItems(QWidget* target, CommandItems items);
  void applyStyle();

  // uQL6MainSafety.cpp: tree load, save, clear, undo and redo.
  void buildTreeHistoryMenus(QMenu* edit);
  void connectSafetyHandlers();
  void updateSafetyActions(bool treePanelShown);
  void fillTreeHistoryMenu(QMenu* menu, bool back);

  // uQL6MainSearch.cpp: the search dialog, the result list and its filters.
  void connectSearchHandlers();
  void buildSearchMenu();
  void updateSearchActions();
  void acSearchExecute();
  // Runs a search or list command; the page, the panel width and the count
  // label follow the state afterwards.
  void runSearchCommand(const std::function<void()>& command);
  void pullSearchPage();
  void showSearchState();
  void openFoundArticle();
  void openFoundLocation(const std::filesystem::path& location);

  // uQL6MainPages.cpp: the generated pages and the tree statistics.
  void connectPageHandlers();
  void updatePageActions();
  // Builds a page (the command is given the window's Ui) and shows it.
  void buildAndShowPage(const std::function<ql::GeneratedPage()>& build);
  void showIndexPage(const std::string& title);
  void showSubCategoryPage(const std::string& subcategory);
  void acTreeStatExecute();
  // uQL6MainDesktop.cpp: desktop integration, links, help, information windows.
  void connectDesktopHandlers();
  void showTipsAtStart();

  // uQL6MainLife.cpp: the life cycle and the stored layout.
  void firstShow();
  void fitFirstRunBar();
  std::string saveLayout() const override;
  bool restoreLayout(const std::string& bytes) override;
  void storeTo(ql::IniFile& ini) const override;
  void restoreFrom(const ql::IniFile& ini) override;

  // uQL6MainUpdate.cpp: the update dialog.
  void connectUpdateHandlers();
  void acGetNewArticlesExecute();

  // uQL6MainViewer.cpp: the routing of the viewer's commands to its pane.
  void connectViewerHandlers();
  void followOpenedPage(bool synced);
  void showViewerState();
  void updateViewerActions(bool treePanelShown);

  // uQL6MainEdit.cpp: catalogue edits, marks, drag and drop, tree keys.
  void connectEditHandlers();
  void updateEditActions();
  void popupTreeMenu(const QPoint& at);
  // uQL6MainEditMenus.cpp: what "&Правка", pmTreeList and "По&иск" prepare.
  void buildEditMenus();
  QWidgetAction* captionBox(QMenu* menu);
  void prepareEditMenu();
  void prepareMarkMenu();
  void prepareSearchMenu();
  void fillCategoryChooser(QMenu* menu);
  void fillSubCategoryChooser(QMenu* menu);
  ql::NoteFacts noteFacts() const;
  void captionBoxReturn(QLineEdit* box);

  ql::MainState state_;
  ql::Ui& ui_;
  const ql::SystemInfo& system_;
  CommandGuard guard_{state_, ui_, system_};
  ql::SystemClock clock_;
  ql::QtRestoreTreeDialog restoreDialog_{this};
  ql::QtFileDialogs fileDialogs_{this};
  ql::desktop::XdgDesktopEntries desktopEntries_ = ql::UserDesktopEntries();
  ql::DesktopPorts desktopPorts_;
  ql::QtShell shell_;
  LeftPanel* leftPanel_ = nullptr;
  ViewerPane* viewer_ = nullptr;
  ql::CloseResult closeResult_;
  ql::BarStyle style_ = ql::BarStyle::Standard;
  bool styleApplied_ = false;
  bool shown_ = false;
  bool afterFirstShowPosted_ = false;
  bool closing_ = false;
  bool updatePending_ = false;
  std::function<void()> updateHandler_; // updateActions, set with the actions
  bool placedMaximized_ = false;
  bool placementStored_ = false; // form.ini held the window's size
  std::array<QAction*, ql::kCommandCount> actions_{};
  QActionGroup* interfaceGroup_ = nullptr;

  QToolBar* tbNavigation = nullptr;
  QToolBar* tbAddress = nullptr;
  QSplitter* Splitter = nullptr;
  QMenu* pmSearch = nullptr;
  QLabel* pnCatsCount = nullptr;
  QLabel* pnSubCatsCount = nullptr;
  QLabel* pnArticlesCount = nullptr;
  QProgressBar* pnProgress = nullptr;
  QLabel* pnStatusLarge = nullptr;
  QLabel* pnStatusIcon = nullptr;
  ql::QtEditDialogs editDialogs_{this, fileDialogs_};
  ql::QtInputBox inputBox_{this};
  ql::QtTextMeasure textMeasure_;
  int editLevel_ = -1; // EditLevel
  QMenu* miEdit = nullptr;
  QMenu* pmTreeList = nullptr;
  QMenu* miCheckArticleAs = nullptr;
  QMenu* dxNote = nullptr;
  QList<QWidgetAction*> edCaptions_; // one per menu that shows edCaption
};
