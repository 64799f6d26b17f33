#include "ui/mainwindow/uQL6Main.h"
#include "ui/widgets/uTreeModel.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

namespace {

struct ActionEntry {
  const char* name;
  const char* caption;
  const char* shortcut;
  const char* hint;
};

// The command map: every command with its caption, short cut and hint.
constexpr ActionEntry kActions[] = {
    {"acAppExit", "&Выход", "Alt+F4", "Завершить работу с программой"},
    {"acInterfaceStandard", "&Стандартный", "Ctrl+F1", "Стандартный вид панелей инструментов"},
    {"acInterfaceEx", "&Расширенный", "Ctrl+F2", "Расширенный вид панелей инструментов"},
    {"acInterfaceFlat", "&Плоский", "Ctrl+F3", "Плоский вид панелей инструментов"},
    {"acRestoreToolbars", "Первоначальный расклад", "",
     "Восстановить первоначальный расклад панелей инструментов"},
    {"acTreeList", "&Показать дерево статей", "F11", "Показать дерево статей"},
    {"acExpand", "&Развернуть весь список", "Ctrl+Alt+Down", "Развернуть все категории"},
    {"acCollapse", "&Свернуть весь список", "Ctrl+Alt+Up", "Свернуть все категории"},
    {"acSortName", "По &названию", "", "Сортировать дерево по названиям"},
    {"acSortCount", "По &количеству вложений", "", "Сортировать дерево по количеству вложений"},
    {"acSortOrder", "&Изменить порядок", "", "Изменить порядок сортировки на обратный"},
    {"acAddCategory", "Добавить &категорию...", "Alt+Ins", "Добавить категорию или подкатегорию"},
    {"acAddArticle", "Добавить &статью...", "Ins", "Добавить статью в архив"},
    {"acDelArticleOrCat", "&Удалить статью", "Ctrl+Del", "Удалить выделенные статьи"},
    {"acMove", "Пере&местить...", "", "Переместить выделенное в другую категорию"},
    {"acCheckFavorite", "&избранную", "Ctrl+1", "Отметить статью как избранную"},
    {"acCheckNew", "&новую", "Ctrl+2", "Отметить статью как новую"},
    {"acCheckReaded", "&прочитанную", "Ctrl+3", "Отметить статью как прочитанную"},
    {"acCheckNonReaded", "н&епрочитанную", "Ctrl+4", "Отметить статью как непрочитанную"},
    {"acArticlesProperties", "С&войства статьи...", "Alt+Return", "Свойства выделенной статьи"},
    {"acTreeLoad", "&Загрузить дерево...", "Ctrl+O", "Загрузить дерево статей из файла"},
    {"acTreeSave", "Со&хранить дерево...", "Ctrl+S", "Сохранить дерево статей в файл"},
    {"acTreeClear", "О&чистить дерево", "", "Удалить все статьи из дерева"},
    {"acTreeUndo", "&Отменить действие", "Ctrl+Z", "Отменить последнее действие"},
    {"acTreeRedo", "&Вернуть действие", "Ctrl+Y", "Вернуть отменённое действие"},
    {"acBlank", "&Пустая страница", "", "Показать пустую страницу"},
    {"acBack", "Перейти &назад", "Alt+Left", "Перейти к предыдущей странице"},
    {"acForward", "Перейти &вперёд", "Alt+Right", "Перейти к следующей странице"},
    {"acStop", "О&становить загрузку", "Esc", "Остановить загрузку страницы"},
    {"acRefresh", "О&бновить страницу", "F5", "Загрузить страницу заново"},
    {"acGoAddress", "&Перейти по адресу", "", "Перейти по адресу из адресной строки"},
    {"acNoteAdd", "&Добавить заметки", "", "Добавить примечание к статье"},
    {"acNoteDelete", "&Убрать примечание", "", "Удалить примечание к статье"},
    {"acNoteSave", "&Сохранить...", "Ctrl+Shift+S", "Сохранить примечание в файл"},
    {"acNoteLoad", "&Загрузить...", "", "Загрузить примечание из файла"},
    {"acNoteLockPanel", "&Закрепить примечание", "", "Не скрывать панель примечания"},
    {"acDelAllNotes", "&Удалить все примечания", "", "Удалить примечания ко всем статьям"},
    {"acFontSizeUp", "У&величить", "Ctrl+Shift+Up", "Увеличить размер шрифта статей"},
    {"acFontSizeDown", "У&меньшить", "Ctrl+Shift+Down", "Уменьшить размер шрифта статей"},
    {"acSaveHTML", "&Сохранить HTML-страницу...", "Ctrl+Alt+S", "Сохранить страницу в файл"},
    {"acPrint", "Пе&чать", "Ctrl+P", "Напечатать страницу"},
    {"acSource", "&Исходный код", "", "Показать исходный код страницы"},
    {"acBrowserOptions", "&Настройки браузера...", "F4", "Настройки браузера"},
    {"acSearch", "По&иск статей", "F3", "Искать статьи по названию"},
    {"acSearchInArticlesText", "Искать по &тексту...", "Ctrl+F", "Искать слова в текстах статей"},
    {"acShowFavorite", "&избранные", "", "Показать избранные статьи"},
    {"acShowNew", "&новые", "", "Показать новые статьи"},
    {"acShowReaded", "&прочитанные", "", "Показать прочитанные статьи"},
    {"acShowNonReaded", "н&епрочитанные", "", "Показать непрочитанные статьи"},
    {"acArticlesWithNote", "С при&мечанием", "", "Показать статьи с примечанием"},
    {"acArticlesWithoutNote", "Бе&з примечания", "", "Показать статьи без примечания"},
    {"acArticlesLooked", "Прос&мотренные", "", "Показать просмотренные статьи"},
    {"acArticlesNotLooked", "Непросмотренн&ые", "", "Показать непросмотренные статьи"},
    {"acPointer", "&Указатель", "F6", "Указатель статей по названиям"},
    {"acRandArticle", "&Случайная статья", "F7", "Открыть случайную статью"},
    {"acShowFoundedArticles", "Показать &найденные статьи", "Ctrl+F11",
     "Показать список найденных статей"},
    {"acAllArticlesList", "&Все статьи списком", "", "Показать все статьи одной страницей"},
    {"acAuthors", "Показать всех &авторов", "F9", "Показать список всех авторов"},
    {"acAuthorsRating", "&Рейтинг авторов", "", "Показать рейтинг авторов"},
    {"acGetNewArticles", "Скачать &новые статьи...", "F12", "Скачать новые статьи с сайта"},
    {"acTreeStat", "Статистика &дерева...", "", "Статистика дерева статей"},
    {"acAppInIE", "&Интеграция программы...", "", "Интеграция программы с системой"},
    {"acGetNews", "Узнать &новости", "", "Узнать новости проекта"},
    {"acProjectHome", "&Перейти на сайт проекта", "", "Открыть сайт проекта"},
    {"acSendArticleByMail", "Отправить свою стать&ю", "", "Отправить свою статью в проект"},
    {"acSayToFriend", "&Сообщить другу о проекте...", "", "Рассказать другу о проекте"},
    {"acHelp", "&Вызов справки", "F1", "Открыть справку"},
    {"acSendBagsRep", "Написать о найденной о&шибке", "", "Сообщить об ошибке в программе"},
    {"acReviewsAndOffers", "&Отзывы и предложения", "", "Отправить отзыв или предложение"},
    {"acHowToBeAuthor", "Как с&тать автором?", "", "Как стать автором проекта"},
    {"acVersionNews", "Что &нового в версии?", "", "Новое в этой версии программы"},
    {"acShortCuts", "&Горячие клавиши", "", "Список горячих клавиш"},
    {"acAdvices", "Полезные &советы", "", "Полезные советы по работе с программой"},
    {"acAbout", "О програ&мме...", "", "О программе"},
};

// Commands whose behaviour exists in this build; every other one stays
// disabled until its own code lands.
const QStringList kWorking = {"acAppExit",
                              "acInterfaceStandard",
                              "acInterfaceEx",
                              "acInterfaceFlat",
                              "acRestoreToolbars",
                              "acTreeList",
                              "acExpand",
                              "acCollapse",
                              "acSortName",
                              "acSortCount",
                              "acSortOrder",
                              "acTreeLoad",
                              "acTreeSave",
                              "acTreeClear",
                              "acTreeUndo",
                              "acTreeRedo",
                              "acAddCategory",
                              "acAddArticle",
                              "acDelArticleOrCat",
                              "acMove",
                              "acCheckFavorite",
                              "acCheckNew",
                              "acCheckReaded",
                              "acCheckNonReaded",
                              "acArticlesProperties",
                              "acBlank",
                              "acStop",
                              "acRefresh",
                              "acGoAddress",
                              "acNoteLoad",
                              "acNoteLockPanel",
                              "acSaveHTML",
                              "acPrint",
                              "acSource",
                              "acBrowserOptions",
                              "acSearchInArticlesText",
                              "acSearch",
                              "acShowFavorite",
                              "acShowNew",
                              "acShowReaded",
                              "acShowNonReaded",
                              "acArticlesWithNote",
                              "acArticlesWithoutNote",
                              "acArticlesLooked",
                              "acArticlesNotLooked",
                              "acPointer",
                              "acRandArticle",
                              "acShowFoundedArticles"};

QIcon commandIcon(const QString& name, QStyle* style) {
  static const QMap<QString, QStyle::StandardPixmap> icons = {
      {"acBack", QStyle::SP_ArrowBack},
      {"acForward", QStyle::SP_ArrowForward},
      {"acStop", QStyle::SP_BrowserStop},
      {"acRefresh", QStyle::SP_BrowserReload},
      {"acSendArticleByMail", QStyle::SP_FileDialogNewFolder},
      {"acProjectHome", QStyle::SP_DirHomeIcon},
      {"acRandArticle", QStyle::SP_FileDialogContentsView},
      {"acSearch", QStyle::SP_FileDialogDetailedView},
      {"acGetNewArticles", QStyle::SP_ArrowDown},
      {"acSaveHTML", QStyle::SP_DialogSaveButton},
      {"acPrint", QStyle::SP_FileIcon},
      {"acGoAddress", QStyle::SP_MediaPlay},
      {"acNoteSave", QStyle::SP_DialogSaveButton},
      {"acNoteLoad", QStyle::SP_DialogOpenButton},
      {"acNoteDelete", QStyle::SP_DialogDiscardButton},
      {"acNoteLockPanel", QStyle::SP_DialogApplyButton},
      {"acAppExit", QStyle::SP_DialogCloseButton},
      {"acHelp", QStyle::SP_DialogHelpButton},
      {"acTreeUndo", QStyle::SP_ArrowLeft},
      {"acTreeRedo", QStyle::SP_ArrowRight},
  };
  const auto it = icons.find(name);
  return it == icons.end() ? QIcon() : style->standardIcon(*it);
}

} // namespace

void TfmQL6Main::buildActions() {
  for (const ActionEntry& entry : kActions) {
    auto* action = new QAction(QString::fromUtf8(entry.caption), this);
    const QString name = QString::fromLatin1(entry.name);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
    action->setToolTip(QString::fromUtf8(entry.hint));
    action->setStatusTip(QString::fromUtf8(entry.hint));
    action->setIcon(commandIcon(name, style()));
    action->setEnabled(kWorking.contains(name));
    addAction(action); // short cuts work while the menus are closed
    actions_.insert(name, action);
  }
  action("acNoteLockPanel")->setCheckable(true);
  interfaceGroup_ = new QActionGroup(this);
  for (const char* name : {"acInterfaceStandard", "acInterfaceEx", "acInterfaceFlat"}) {
    action(name)->setCheckable(true);
    interfaceGroup_->addAction(action(name));
  }
  // The window's own hot keys.
  auto* focusAddress = new QAction(this);
  focusAddress->setObjectName(QStringLiteral("hkFocusAddress"));
  focusAddress->setShortcut(QKeySequence(QStringLiteral("Ctrl+F6")));
  connect(focusAddress, &QAction::triggered, this, [this] {
    cbURLs->setFocus(Qt::ShortcutFocusReason);
    cbURLs->lineEdit()->selectAll();
  });
  auto* toggleAdmin = new QAction(this);
  toggleAdmin->setObjectName(QStringLiteral("hkToggleAdmin"));
  toggleAdmin->setShortcut(QKeySequence(QStringLiteral("Shift+Alt+F12")));
  connect(toggleAdmin, &QAction::triggered, this,
          [this] { pnAdmin->setVisible(!pnAdmin->isVisible()); });
  addActions({focusAddress, toggleAdmin});
  connectHandlers();
}

void TfmQL6Main::addItems(QWidget* target, const QStringList& items) {
  for (const QString& item : items) {
    if (item == QLatin1String("|")) {
      auto* separator = new QAction(target);
      separator->setSeparator(true);
      target->addAction(separator);
      continue;
    }
    // "acName=Caption": the item shows its own caption for the command.
    const QStringList parts = item.split(QLatin1Char('='));
    QAction* command = action(parts[0]);
    if (parts.size() == 1) {
      target->addAction(command);
      continue;
    }
    auto* proxy = new QAction(command->icon(), parts[1], target);
    proxy->setObjectName(parts[0] + QStringLiteral("Item"));
    proxy->setStatusTip(command->statusTip());
    proxy->setToolTip(command->toolTip());
    proxy->setEnabled(command->isEnabled());
    connect(command, &QAction::changed, proxy,
            [proxy, command] { proxy->setEnabled(command->isEnabled()); });
    connect(proxy, &QAction::triggered, command, &QAction::trigger);
    target->addAction(proxy);
  }
}

QMenu* TfmQL6Main::addMenu(QMenu* parent, const QString& caption, const QStringList& items) {
  QMenu* menu = parent != nullptr ? parent->addMenu(caption) : menuBar()->addMenu(caption);
  addItems(menu, items);
  connect(menu, &QMenu::aboutToShow, this, [this] { updateActions(); });
  return menu;
}

void TfmQL6Main::buildMenus() {
  menuBar()->setObjectName(QStringLiteral("mmMain"));
  menuBar()->setAccessibleName(QStringLiteral("Главное меню"));
  addMenu(nullptr, QStringLiteral("&Сервис"),
          {"acGetNews=Узнать &новости проекта", "acGetNewArticles=&Обновление", "|",
           "acTreeClear=О&чистить дерево статей", "acDelAllNotes", "acTreeLoad", "acTreeSave", "|",
           "acTreeStat", "|", "acAppInIE", "|", "acAppExit"});

  QMenu* edit = addMenu(nullptr, QStringLiteral("&Правка"),
                        {"acTreeUndo", "acTreeRedo", "|", "acAddCategory", "acAddArticle", "acMove",
                         "acDelArticleOrCat", "|"});
  buildTreeHistoryMenus(edit);
  auto* caption = new QWidgetAction(edit);
  caption->setObjectName(QStringLiteral("edCaption"));
  auto* captionBox = new QLineEdit;
  captionBox->setPlaceholderText(QStringLiteral("Название"));
  captionBox->setEnabled(false);
  caption->setDefaultWidget(captionBox);
  edit->addAction(caption);
  edit->addSeparator();
  addMenu(edit, QStringLiteral("&Отметить статью как"),
          {"acCheckFavorite", "acCheckNew", "acCheckReaded", "acCheckNonReaded"});
  edit->addSeparator();
  edit->addAction(action("acArticlesProperties"));
  addMenu(edit, QStringLiteral("Примечание"),
          {"acNoteAdd", "acNoteDelete", "|", "acNoteSave", "acNoteLoad"});

  QMenu* search = addMenu(nullptr, QStringLiteral("По&иск"), {"acAllArticlesList", "|"});
  addMenu(search, QStringLiteral("Выбор по &категории"), {})->setEnabled(false);
  addMenu(search, QStringLiteral("Выбор по подкатегор&ии"), {})->setEnabled(false);
  search->addSeparator();
  addMenu(search, QStringLiteral("&Авторы"),
          {"acAuthors", "acAuthorsRating", "|", "acHowToBeAuthor"});
  search->addSeparator();
  addItems(search,
           {"acSearch=По&иск", "acSearchInArticlesText", "|", "acPointer", "acRandArticle"});
  QMenu* show = addMenu(search, QStringLiteral("&Показать статьи"),
                        {"acShowFavorite", "acShowNew", "acShowReaded", "acShowNonReaded", "|",
                         "acArticlesWithNote", "acArticlesWithoutNote", "|", "acArticlesLooked",
                         "acArticlesNotLooked"});
  show->menuAction()->setObjectName(QStringLiteral("miShowArticles"));

  QMenu* view = addMenu(nullptr, QStringLiteral("&Вид"), {});
  QMenu* bars = view->addMenu(QStringLiteral("Панели и&нструментов"));
  bars->setObjectName(QStringLiteral("miToolbars"));
  connect(bars, &QMenu::aboutToShow, this, [this, bars] {
    bars->clear();
    bars->addAction(tbNavigation->toggleViewAction());
    bars->addAction(tbAddress->toggleViewAction());
  });
  addItems(view, {"acRestoreToolbars=Первоначальный раск&лад"});
  addMenu(view, QStringLiteral("&Интерфейс"),
          {"acInterfaceStandard", "acInterfaceEx", "acInterfaceFlat"});
  addItems(view, {"|", "acNoteLockPanel", "|"});
  addMenu(view, QStringLiteral("&Дерево статей"),
          {"acTreeList", "acShowFoundedArticles", "|", "acExpand", "acCollapse"});
  addMenu(view, QStringLiteral("Сор&тировать"), {"acSortName", "acSortCount", "|", "acSortOrder"});
  view->addSeparator();
  addMenu(view, QStringLiteral("&Размер шрифта статей"), {"acFontSizeUp", "acFontSizeDown"});

  addMenu(nullptr, QStringLiteral("&Браузер"),
          {"acBlank", "|", "acSaveHTML=&Сохранить", "acPrint", "acSource", "|", "acBrowserOptions",
           "|", "acBack=&Назад", "acForward=&Вперёд", "|", "acStop", "acRefresh=О&бновить"});
  addMenu(nullptr, QStringLiteral("Спр&авка"),
          {"acVersionNews", "acShortCuts", "acAdvices", "|", "acSendArticleByMail", "acProjectHome",
           "acSayToFriend=Сообщить &другу о проекте...", "|", "acSendBagsRep", "acReviewsAndOffers",
           "|", "acHelp", "acAbout"});
  buildEditMenus();
  buildSearchMenu();
}

void TfmQL6Main::buildToolbars() {
  tbNavigation = addToolBar(QStringLiteral("Навигация"));
  tbNavigation->setObjectName(QStringLiteral("tbNavigation"));
  addItems(tbNavigation,
           {"acBack=&Назад", "acForward=&Вперёд", "acStop", "acRefresh=О&бновить",
            "acSendArticleByMail", "acProjectHome", "|", "acRandArticle", "acSearch=По&иск",
            "acGetNewArticles=&Обновление", "acSaveHTML=&Сохранить", "acPrint", "|"});
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    if (menu->menuAction()->objectName() == QLatin1String("miShowArticles"))
      tbNavigation->addAction(menu->menuAction());

  addToolBarBreak();
  tbAddress = addToolBar(QStringLiteral("Адрес"));
  tbAddress->setObjectName(QStringLiteral("tbAddress"));
  auto* label = new QLabel(QStringLiteral("&Адрес "));
  cbURLs = new QComboBox;
  cbURLs->setObjectName(QStringLiteral("cbURLs"));
  cbURLs->setEditable(true);
  cbURLs->setMinimumWidth(260);
  cbURLs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  cbURLs->setInsertPolicy(QComboBox::NoInsert);
  label->setBuddy(cbURLs);
  tbAddress->addWidget(label);
  tbAddress->addWidget(cbURLs);
  addItems(tbAddress, {"acGoAddress=&Переход"});

  addItems(dxDockNote, {"acNoteSave", "acNoteLoad", "acNoteDelete", "acNoteLockPanel"});
  dxDockNote->insertWidget(dxDockNote->actions().value(0),
                           new QLabel(QStringLiteral(" Примечание ")));
}

void TfmQL6Main::connectHandlers() {
  connect(action("acAppExit"), &QAction::triggered, this, &QWidget::close);
  connectEditHandlers();
  connect(action("acInterfaceStandard"), &QAction::triggered, this,
          [this] { setBarStyle(ql::BarStyle::Standard); });
  connect(action("acInterfaceEx"), &QAction::triggered, this,
          [this] { setBarStyle(ql::BarStyle::Enhanced); });
  connect(action("acInterfaceFlat"), &QAction::triggered, this,
          [this] { setBarStyle(ql::BarStyle::Flat); });
  connect(action("acRestoreToolbars"), &QAction::triggered, this, [this] {
    auto lifePorts = ports();
    ql::RestoreToolbars(state_, lifePorts);
  });
  auto treeCommand = [this](auto command) {
    return [this, command] {
      ql::LeftPanel panel = leftPanel();
      command(state_, panel);
      applyLeftPanel(panel);
      scheduleUpdate();
    };
  };
  connect(action("acTreeList"), &QAction::triggered, this, treeCommand(ql::ShowTreeList));
  connect(action("acExpand"), &QAction::triggered, this, treeCommand(ql::ExpandAll));
  connect(action("acCollapse"), &QAction::triggered, this, treeCommand(ql::CollapseAll));
  connect(action("acSortName"), &QAction::triggered, this, [this] { ql::SortByName(state_); });
  connect(action("acSortCount"), &QAction::triggered, this, [this] { ql::SortByCount(state_); });
  connect(action("acSortOrder"), &QAction::triggered, this, [this] { ql::FlipSortOrder(state_); });
  connectSafetyHandlers();
  connectSearchHandlers();
}

void TfmQL6Main::updateActions() {
  updatePending_ = false;
  const ql::LeftPanel panel = leftPanel();
  action("acRestoreToolbars")->setEnabled(ql::CanRestoreToolbars(state_));
  action("acTreeList")->setEnabled(ql::TreeListEnabled(panel));
  action("acExpand")->setEnabled(ql::ExpandCollapseEnabled(state_));
  action("acCollapse")->setEnabled(ql::ExpandCollapseEnabled(state_));
  for (const char* name : {"acSortName", "acSortCount", "acSortOrder"})
    action(name)->setEnabled(ql::SortEnabled(state_, panel));
  updateSafetyActions(ql::TreePanelShown(panel));
  updateSearchActions();
  updateViewerActions();
  updateNoteActions(ql::TreePanelShown(panel));
  updatePageActions();
  updateEditActions();
}

void TfmQL6Main::scheduleUpdate() {
  // A zero timer fires once the event queue is empty: the idle moment.
  if (updatePending_)
    return;
  updatePending_ = true;
  QTimer::singleShot(0, this, [this] { updateActions(); });
}
