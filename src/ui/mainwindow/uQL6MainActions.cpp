/*
 * Creates a shared QAction for each row of the command table and hangs these actions into menus
 * and toolbars. Where a place needs another caption it gets a proxy action that follows the
 * enabled state and passes clicks back, so handlers need connecting to the shared action alone.
 * The order is fixed: the viewer pane and the actions first, then the menus, then the toolbars,
 * which pick up one submenu by its object name. Afterwards updateActions recalculates what is
 * enabled, when idle or when a menu opens, and setBarStyle changes the look of the bars.
 */
#include "ui/mainwindow/uQL6Main.h"
#include "ui/mainwindow/viewer_pane.h"
#include "ui/widgets/uCommandIcons.h"
#include "ui/widgets/uStandardIcon.h"
#include "ui/widgets/uTreeModel.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The map is built once, on the first call, and holds only Qt's enumerators, so nothing in it
// depends on the style passed in. An icon that is neither Pin, Print nor in the map gives an empty
// QIcon.
QIcon commandIcon(ql::CommandIcon icon, QStyle* style) {
  static const QMap<ql::CommandIcon, QStyle::StandardPixmap> pixmaps = {
      {ql::CommandIcon::Apply, QStyle::SP_DialogApplyButton},
      {ql::CommandIcon::Back, QStyle::SP_ArrowBack},
      {ql::CommandIcon::Close, QStyle::SP_DialogCloseButton},
      {ql::CommandIcon::ContentsView, QStyle::SP_FileDialogContentsView},
      {ql::CommandIcon::DetailedView, QStyle::SP_FileDialogDetailedView},
      {ql::CommandIcon::Discard, QStyle::SP_DialogDiscardButton},
      {ql::CommandIcon::Down, QStyle::SP_ArrowDown},
      {ql::CommandIcon::File, QStyle::SP_FileIcon},
      {ql::CommandIcon::Forward, QStyle::SP_ArrowForward},
      {ql::CommandIcon::Help, QStyle::SP_DialogHelpButton},
      {ql::CommandIcon::Home, QStyle::SP_DirHomeIcon},
      {ql::CommandIcon::Left, QStyle::SP_ArrowLeft},
      {ql::CommandIcon::NewFolder, QStyle::SP_FileDialogNewFolder},
      {ql::CommandIcon::Open, QStyle::SP_DialogOpenButton},
      {ql::CommandIcon::Play, QStyle::SP_MediaPlay},
      {ql::CommandIcon::Reload, QStyle::SP_BrowserReload},
      {ql::CommandIcon::Right, QStyle::SP_ArrowRight},
      {ql::CommandIcon::Save, QStyle::SP_DialogSaveButton},
      {ql::CommandIcon::Stop, QStyle::SP_BrowserStop},
  };
  if (icon == ql::CommandIcon::Pin)
    return PinIcon();
  if (icon == ql::CommandIcon::Print)
    return PrinterIcon();
  const auto it = pixmaps.find(icon);
  return it == pixmaps.end() ? QIcon() : StandardIcon(style, *it);
}

// The three looks of the toolbars.
const char* const kStyleSheets[] = {
    // standard: raised buttons with frames
    "QToolBar { spacing: 2px; } QToolBar QToolButton { border: 1px solid palette(mid);"
    " border-radius: 2px; padding: 2px; background: palette(button); }",
    // enhanced: large buttons with captions
    "QToolBar { spacing: 4px; } QToolBar QToolButton { padding: 3px; }",
    // flat: no frames, no handles; the drop-down part of a button needs a
    // background and room of its own, or the arrow turns into a dark block
    "QToolBar { border: none; spacing: 0px; } QToolBar QToolButton { border: none; padding: 1px;"
    " background: transparent; }"
    " QToolBar QToolButton[popupMode=\"1\"] { padding-right: 13px; }"
    " QToolBar QToolButton[popupMode=\"2\"] { padding-right: 11px; }"
    " QToolBar QToolButton::menu-button { border: none; background: transparent; width: 12px; }"
    " QToolBar QToolButton::menu-indicator { subcontrol-origin: padding;"
    " subcontrol-position: right center; }",
};

} // namespace

void TfmQL6Main::buildActions() {
  updateHandler_ = [this] { updateActions(); };
  for (const ql::CommandInfo& info : ql::CommandTable()) {
    auto* action = new QAction(QString::fromUtf8(info.caption), this);
    action->setObjectName(QString::fromLatin1(info.name));
    action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(info.shortcut)));
    action->setToolTip(QString::fromStdString(ql::CommandTooltip(info.id)));
    action->setStatusTip(QString::fromUtf8(info.hint));
    action->setIcon(commandIcon(info.icon, style()));
    action->setEnabled(info.works);
    addAction(action); // short cuts work while the menus are closed
    // The slot is the command's id, not its place in the table. action() reads the array
    // unchecked, so a command without a table row would yield a null pointer when menus and
    // connections are built.
    actions_[static_cast<std::size_t>(info.id)] = action;
  }
  action(Command::NoteLockPanel)->setCheckable(true);
  // setBarStyle finds the action to tick by the style's number, so the actions must join the group
  // in the order of the BarStyle values: Standard, Enhanced, Flat. The group is exclusive, so
  // ticking one clears the others.
  interfaceGroup_ = new QActionGroup(this);
  for (Command command :
       {Command::InterfaceStandard, Command::InterfaceEx, Command::InterfaceFlat}) {
    action(command)->setCheckable(true);
    interfaceGroup_->addAction(action(command));
  }
  // The window's own hot keys.
  auto* focusAddress = new QAction(this);
  focusAddress->setObjectName(QStringLiteral("hkFocusAddress"));
  focusAddress->setShortcut(QKeySequence(QStringLiteral("Ctrl+F6")));
  connect(focusAddress, &QAction::triggered, this, [this] {
    viewer_->addressBox()->setFocus(Qt::ShortcutFocusReason);
    // With the whole address selected the next keystroke replaces it. lineEdit() is null for a
    // combo box that is not editable, so the address box has to stay editable.
    viewer_->addressBox()->lineEdit()->selectAll();
  });
  addAction(focusAddress);
  connectHandlers();
}

// An item without a command becomes a separator, a command without a caption adds the shared
// action itself, and a command with a caption adds a proxy. Separators and proxies are children of
// the target and are deleted with it, while the shared actions belong to the window.
void TfmQL6Main::addCommandItems(QWidget* target, CommandItems items) {
  for (const CommandItem& item : items) {
    if (!item.command) {
      auto* separator = new QAction(target);
      separator->setSeparator(true);
      target->addAction(separator);
      continue;
    }
    QAction* command = action(*item.command);
    if (item.caption == nullptr) {
      target->addAction(command);
      continue;
    }
    // The item shows its own caption for the command.
    auto* proxy = new QAction(command->icon(), QString::fromUtf8(item.caption), target);
    // buildToolbars finds the proxies of Back and Forward by this suffix, so the two places must
    // agree on it. One command can have proxies of the same name in several targets.
    proxy->setObjectName(command->objectName() + QStringLiteral("Item"));
    proxy->setStatusTip(command->statusTip());
    proxy->setToolTip(command->toolTip());
    proxy->setEnabled(command->isEnabled());
    // Only the enabled state is kept in step; icon, tips and caption are taken once, so later
    // changes to them on the command do not reach the proxy. With the proxy as context, the
    // connection ends when it is deleted.
    connect(command, &QAction::changed, proxy,
            [proxy, command] { proxy->setEnabled(command->isEnabled()); });
    connect(proxy, &QAction::triggered, command, &QAction::trigger);
    target->addAction(proxy);
  }
}

QMenu* TfmQL6Main::addCommandMenu(QMenu* parent, const QString& caption, CommandItems items) {
  QMenu* menu = parent != nullptr ? parent->addMenu(caption) : menuBar()->addMenu(caption);
  addCommandItems(menu, items);
  // An update may still be waiting for the idle timer when a menu is opened, so the states are
  // brought up to date before it appears.
  connect(menu, &QMenu::aboutToShow, this, [this] { updateActionsNow(); });
  return menu;
}

void TfmQL6Main::buildMenus() {
  menuBar()->setObjectName(QStringLiteral("mmMain"));
  menuBar()->setAccessibleName(QStringLiteral("Главное меню"));
  addCommandMenu(nullptr, QStringLiteral("&Сервис"),
                 {{Command::GetNews, "Узнать &новости проекта"},
                  {Command::GetNewArticles, "&Обновление"},
                  kSeparator,
                  {Command::TreeClear, "О&чистить дерево статей"},
                  Command::DelAllNotes,
                  Command::TreeLoad,
                  Command::TreeSave,
                  kSeparator,
                  Command::TreeStat,
                  kSeparator,
                  Command::AppInIE,
                  kSeparator,
                  Command::AppExit});

  QMenu* edit =
      addCommandMenu(nullptr, QStringLiteral("&Правка"),
                     {Command::TreeUndo, Command::TreeRedo, kSeparator, Command::AddCategory,
                      Command::AddArticle, Command::Move, Command::DelArticleOrCat, kSeparator});
  // The list above ends with a separator, so whatever this call appends to the menu stands between
  // that separator and the name box.
  buildTreeHistoryMenus(edit);
  auto* caption = new QWidgetAction(edit);
  caption->setObjectName(QStringLiteral("edCaption"));
  auto* captionBox = new QLineEdit;
  captionBox->setPlaceholderText(QStringLiteral("Название"));
  captionBox->setEnabled(false);
  caption->setDefaultWidget(captionBox);
  edit->addAction(caption);
  edit->addSeparator();
  addCommandMenu(
      edit, QStringLiteral("&Отметить статью как"),
      {Command::CheckFavorite, Command::CheckNew, Command::CheckReaded, Command::CheckNonReaded});
  edit->addSeparator();
  edit->addAction(action(Command::ArticlesProperties));
  addCommandMenu(
      edit, QStringLiteral("Примечание"),
      {Command::NoteAdd, Command::NoteDelete, kSeparator, Command::NoteSave, Command::NoteLoad});

  QMenu* search =
      addCommandMenu(nullptr, QStringLiteral("По&иск"), {Command::AllArticlesList, kSeparator});
  addCommandMenu(search, QStringLiteral("Выбор по &категории"), {})->setEnabled(false);
  addCommandMenu(search, QStringLiteral("Выбор по подкатегор&ии"), {})->setEnabled(false);
  search->addSeparator();
  addCommandMenu(search, QStringLiteral("&Авторы"),
                 {Command::Authors, Command::AuthorsRating, kSeparator, Command::HowToBeAuthor});
  search->addSeparator();
  addCommandItems(search, {{Command::Search, "По&иск"},
                           Command::SearchInArticlesText,
                           kSeparator,
                           Command::Pointer,
                           Command::RandArticle});
  QMenu* show = addCommandMenu(search, QStringLiteral("&Показать статьи"),
                               {Command::ShowFavorite, Command::ShowNew, Command::ShowReaded,
                                Command::ShowNonReaded, kSeparator, Command::ArticlesWithNote,
                                Command::ArticlesWithoutNote, kSeparator, Command::ArticlesLooked,
                                Command::ArticlesNotLooked});
  // The name goes on the menu's action, not on the menu, because buildToolbars compares action
  // names to find this submenu for the navigation bar.
  show->menuAction()->setObjectName(QStringLiteral("miShowArticles"));

  QMenu* view = addCommandMenu(nullptr, QStringLiteral("&Вид"), {});
  QMenu* bars = view->addMenu(QStringLiteral("Панели и&нструментов"));
  bars->setObjectName(QStringLiteral("miToolbars"));
  // The toolbars are built after the menus, so their pointers are read only when the submenu
  // opens. Each opening refills it; clear() leaves the toggle actions alive because the toolbars
  // own them.
  connect(bars, &QMenu::aboutToShow, this, [this, bars] {
    bars->clear();
    bars->addAction(tbNavigation->toggleViewAction());
    bars->addAction(tbAddress->toggleViewAction());
  });
  addCommandItems(view, {{Command::RestoreToolbars, "Первоначальный раск&лад"}});
  // A proxy does not take over the checkable state, so these three have to stay without captions
  // for their ticks to show. The same holds for NoteLockPanel below.
  addCommandMenu(view, QStringLiteral("&Интерфейс"),
                 {Command::InterfaceStandard, Command::InterfaceEx, Command::InterfaceFlat});
  addCommandItems(view, {kSeparator, Command::NoteLockPanel, kSeparator});
  addCommandMenu(view, QStringLiteral("&Дерево статей"),
                 {Command::TreeList, Command::ShowFoundedArticles, kSeparator, Command::Expand,
                  Command::Collapse});
  addCommandMenu(view, QStringLiteral("Сор&тировать"),
                 {Command::SortName, Command::SortCount, kSeparator, Command::SortOrder});
  view->addSeparator();
  addCommandMenu(view, QStringLiteral("&Размер шрифта статей"),
                 {Command::FontSizeUp, Command::FontSizeDown});

  addCommandMenu(nullptr, QStringLiteral("&Браузер"),
                 {Command::Blank,
                  kSeparator,
                  {Command::SaveHTML, "&Сохранить"},
                  Command::Print,
                  Command::Source,
                  kSeparator,
                  Command::BrowserOptions,
                  kSeparator,
                  {Command::Back, "&Назад"},
                  {Command::Forward, "&Вперёд"},
                  kSeparator,
                  Command::Stop,
                  {Command::Refresh, "О&бновить"}});
  addCommandMenu(nullptr, QStringLiteral("Спр&авка"),
                 {Command::VersionNews,
                  Command::ShortCuts,
                  Command::Advices,
                  kSeparator,
                  Command::SendArticleByMail,
                  Command::ProjectHome,
                  {Command::SayToFriend, "Сообщить &другу о проекте..."},
                  kSeparator,
                  Command::SendBagsRep,
                  Command::ReviewsAndOffers,
                  kSeparator,
                  Command::Help,
                  Command::About});
  buildEditMenus();
  buildSearchMenu();
}

void TfmQL6Main::buildToolbars() {
  tbNavigation = addToolBar(QStringLiteral("Навигация"));
  tbNavigation->setObjectName(QStringLiteral("tbNavigation"));
  addCommandItems(tbNavigation, {{Command::Back, "&Назад"},
                                 {Command::Forward, "&Вперёд"},
                                 Command::Stop,
                                 {Command::Refresh, "О&бновить"},
                                 Command::SendArticleByMail,
                                 Command::ProjectHome,
                                 kSeparator,
                                 Command::RandArticle,
                                 {Command::Search, "По&иск"},
                                 {Command::GetNewArticles, "&Обновление"},
                                 {Command::SaveHTML, "&Сохранить"},
                                 Command::Print,
                                 kSeparator});
  // Submenus are children of their parent menus, so the search must reach all levels, as
  // findChildren does by default. The toolbar receives the submenu's own action, so both places
  // open the same menu.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    if (menu->menuAction()->objectName() == QLatin1String("miShowArticles"))
      tbNavigation->addAction(menu->menuAction());

  addToolBarBreak();
  tbAddress = addToolBar(QStringLiteral("Адрес"));
  tbAddress->setObjectName(QStringLiteral("tbAddress"));
  auto* label = new QLabel(QStringLiteral("&Адрес "));
  QComboBox* cbURLs = viewer_->addressBox();
  // The buddy lets the label's mnemonic move the focus to the address box.
  label->setBuddy(cbURLs);
  tbAddress->addWidget(label);
  tbAddress->addWidget(cbURLs);
  addCommandItems(tbAddress, {{Command::GoAddress, "&Переход"}});

  QToolBar* dxDockNote = viewer_->noteBar();
  addCommandItems(dxDockNote, {Command::NoteSave, Command::NoteLoad, Command::NoteDelete,
                               Command::NoteLockPanel});
  dxDockNote->insertWidget(dxDockNote->actions().value(0),
                           new QLabel(QStringLiteral(" Примечание ")));
  // The pin button sits at the right end of the note toolbar.
  auto* spacer = new QWidget;
  // The empty expanding widget takes the spare width and pushes what follows to the right. It can
  // be placed before the shared action because NoteLockPanel was added without a caption and is
  // itself on the bar.
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  dxDockNote->insertWidget(action(Command::NoteLockPanel), spacer);

  // The back and forward buttons drop down the page history.
  for (const auto& [command, back] :
       {std::pair{Command::Back, true}, std::pair{Command::Forward, false}}) {
    // Both commands were added with captions, so the bar holds their proxies, not the shared
    // actions. The search starts at tbNavigation because the browser menu has proxies with the
    // same names.
    const QString name = action(command)->objectName() + QStringLiteral("Item");
    auto* item = tbNavigation->findChild<QAction*>(name);
    if (auto* button = qobject_cast<QToolButton*>(tbNavigation->widgetForAction(item))) {
      button->setMenu(viewer_->historyMenu(back));
      // A click on the button runs the command and only its arrow opens the history. Qt numbers
      // this mode 1, the value the flat style sheet matches to leave 13 pixels for the arrow.
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
}

void TfmQL6Main::connectHandlers() {
  // Closing the window instead of quitting the application sends the exit command through
  // closeEvent, like the title bar's button.
  connect(action(Command::AppExit), &QAction::triggered, this, &QWidget::close);
  connectEditHandlers();
  connectPageHandlers();
  connect(action(Command::InterfaceStandard), &QAction::triggered, this,
          [this] { setBarStyle(ql::BarStyle::Standard); });
  connect(action(Command::InterfaceEx), &QAction::triggered, this,
          [this] { setBarStyle(ql::BarStyle::Enhanced); });
  connect(action(Command::InterfaceFlat), &QAction::triggered, this,
          [this] { setBarStyle(ql::BarStyle::Flat); });
  connect(action(Command::RestoreToolbars), &QAction::triggered, this, [this] {
    auto lifePorts = ports();
    ql::RestoreToolbars(state_, lifePorts);
  });
  // Wraps a command that may change the panel's page or width: it works on a copy of these values,
  // and applyLeftPanel then makes the widgets match. The returned function holds its own copy of
  // the command, as this helper is gone when the action fires.
  auto treeCommand = [this](auto command) {
    return [this, command] {
      ql::LeftPanel panel = leftPanel();
      command(state_, panel);
      applyLeftPanel(panel);
      // applyLeftPanel itself schedules an update only when the width changes, so a mere change of
      // page needs this one.
      scheduleUpdate();
    };
  };
  connect(action(Command::TreeList), &QAction::triggered, this, treeCommand(ql::ShowTreeList));
  connect(action(Command::Expand), &QAction::triggered, this, treeCommand(ql::ExpandAll));
  connect(action(Command::Collapse), &QAction::triggered, this, treeCommand(ql::CollapseAll));
  connect(action(Command::SortName), &QAction::triggered, this, [this] { ql::SortByName(state_); });
  connect(action(Command::SortCount), &QAction::triggered, this,
          [this] { ql::SortByCount(state_); });
  connect(action(Command::SortOrder), &QAction::triggered, this,
          [this] { ql::FlipSortOrder(state_); });
  connectSafetyHandlers();
  connectSearchHandlers();
  connectDesktopHandlers();
  connectUpdateHandlers();
}

void TfmQL6Main::updateActions() {
  // Cleared before the work, so a request that arrives while the states are being set queues a new
  // pass instead of being dropped.
  updatePending_ = false;
  const ql::LeftPanel panel = leftPanel();
  action(Command::RestoreToolbars)->setEnabled(ql::CanRestoreToolbars(state_));
  action(Command::TreeList)->setEnabled(ql::TreeListEnabled(panel));
  action(Command::Expand)->setEnabled(ql::ExpandCollapseEnabled(state_));
  action(Command::Collapse)->setEnabled(ql::ExpandCollapseEnabled(state_));
  for (Command command : {Command::SortName, Command::SortCount, Command::SortOrder})
    action(command)->setEnabled(ql::SortEnabled(state_, panel));
  updateSafetyActions(ql::TreePanelShown(panel));
  updateSearchActions();
  updateViewerActions(ql::TreePanelShown(panel));
  updateEditActions();
  updatePageActions();
}

void TfmQL6Main::setBarStyle(ql::BarStyle style) {
  style_ = style;
  applyStyle();
  // setChecked does not emit triggered, so the tick does not call this method again. For a number
  // outside the group value() gives null and the ticks stay as they are.
  if (QAction* checked = interfaceGroup_->actions().value(static_cast<int>(style)))
    checked->setChecked(true);
}

void TfmQL6Main::applyStyle() {
  styleApplied_ = true;
  // The number indexes kStyleSheets without a range check, so the sheets must follow the order of
  // the BarStyle values, and a new style needs a sheet of its own.
  const int index = static_cast<int>(style_);
  QToolBar* dxDockNote = viewer_->noteBar();
  for (QToolBar* bar : {tbNavigation, tbAddress, dxDockNote}) {
    bar->setStyleSheet(QString::fromUtf8(kStyleSheets[index]));
    const bool enhanced = style_ == ql::BarStyle::Enhanced;
    // The note toolbar stays small enough for its panel.
    const bool captions = enhanced && bar != dxDockNote;
    // Under Enhanced the navigation and address bars show text beside 20-pixel icons, and the note
    // bar shows icons of that size alone; under the other styles all three show 16-pixel icons
    // without text.
    bar->setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    bar->setIconSize(enhanced ? QSize(20, 20) : QSize(16, 16));
  }
  // A bar that cannot be moved has no handle, which the flat look calls for. The note bar's own
  // setting is left alone.
  tbNavigation->setMovable(style_ != ql::BarStyle::Flat);
  tbAddress->setMovable(style_ != ql::BarStyle::Flat);
}
