/*
 * Completes the edit and search menus and keeps them in step with the catalogue. The menus are
 * found by title in the menu bar, so they must be built before buildEditMenus runs. It also makes
 * the tree's popup menu, which shares the window's actions and two submenus with the edit menu.
 * From then on the work is done on aboutToShow: captions, check marks and chooser entries are set
 * from the state just before a menu appears. A title typed in a menu goes through captionBoxReturn
 * to the rename command.
 */
#include "core/commands/catalogue/marks.h"
#include "core/commands/catalogue/rename_delete.h"
#include "core/commands/viewer/navigation.h"
#include "ui/mainwindow/left_panel.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/mainwindow/viewer_pane.h"
#include "ui/widgets/uTreeModel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWidgetAction>

namespace {

// Looks at the direct items of parent only, and compares the whole title, ampersand included. The
// callers use the result without a null test, so the titles they pass must match the built menus
// exactly.
QMenu* subMenu(const QWidget* parent, const QString& title) {
  for (QAction* item : parent->actions())
    if (item->menu() != nullptr && item->menu()->title() == title)
      return item->menu();
  return nullptr;
}

// The pmTreeList items that run a command of the window.
const QMap<QString, ql::Command> kTreeListCommands = {
    {"dxExpand", ql::Command::Expand},
    {"dxCollapse", ql::Command::Collapse},
    {"dxAddCat", ql::Command::AddCategory},
    {"dxAddArticle", ql::Command::AddArticle},
    {"dxMove", ql::Command::Move},
    {"dxDelArticleOrCat", ql::Command::DelArticleOrCat},
    {"dxArticlesProperties", ql::Command::ArticlesProperties},
    {"dxTreeStat", ql::Command::TreeStat},
    {"dxShowFoundedArticles", ql::Command::ShowFoundedArticles},
};

} // namespace

void TfmQL6Main::buildEditMenus() {
  miEdit = subMenu(menuBar(), QStringLiteral("&Правка"));
  miEdit->menuAction()->setObjectName(QStringLiteral("miEdit"));
  // The pointer is kept, as prepareMarkMenu changes this title later and a search by the old one
  // could then fail.
  miCheckArticleAs = subMenu(miEdit, QStringLiteral("&Отметить статью как"));
  miCheckArticleAs->menuAction()->setObjectName(QStringLiteral("miCheckArticleAs"));
  miCheckArticleAs->menuAction()->setStatusTip(QStringLiteral("Отметить статью как..."));
  dxNote = subMenu(miEdit, QStringLiteral("Примечание"));
  dxNote->menuAction()->setObjectName(QStringLiteral("dxNote"));
  auto* editCaption = miEdit->findChild<QWidgetAction*>(QStringLiteral("edCaption"));
  // The item after the placeholder is found before the placeholder goes. With the placeholder at
  // index 3 this is item 4; if it is the last one, value() gives null and insertAction then
  // appends.
  QAction* after = miEdit->actions().value(miEdit->actions().indexOf(editCaption) + 1);
  miEdit->removeAction(editCaption);
  delete editCaption;
  miEdit->insertAction(after, captionBox(miEdit));
  connect(miEdit, &QMenu::aboutToShow, this, [this] { prepareEditMenu(); });

  pmTreeList = new QMenu(this);
  pmTreeList->setObjectName(QStringLiteral("pmTreeList"));
  // Three names stand for a title box or a shared submenu, the others for a command. A name
  // without a row in kTreeListCommands would quietly yield a default Command, so a new item needs
  // a row there.
  for (const ql::MenuItem& item : ql::TreeListMenuItems()) {
    const QString name = QString::fromLatin1(item.name);
    if (item.beginGroup)
      pmTreeList->addSeparator();
    if (name == QLatin1String("edCaption"))
      pmTreeList->addAction(captionBox(pmTreeList));
    else if (name == QLatin1String("miCheckArticleAs"))
      pmTreeList->addMenu(miCheckArticleAs);
    else if (name == QLatin1String("dxNote"))
      pmTreeList->addMenu(dxNote);
    else
      pmTreeList->addAction(action(kTreeListCommands.value(name)));
  }
  connect(pmTreeList, &QMenu::aboutToShow, this, [this] {
    updateActionsNow();
    prepareEditMenu();
  });

  QMenu* search = subMenu(menuBar(), QStringLiteral("По&иск"));
  search->menuAction()->setObjectName(QStringLiteral("miSelect"));
  QMenu* chooseCat = subMenu(search, QStringLiteral("Выбор по &категории"));
  chooseCat->menuAction()->setObjectName(QStringLiteral("miChooseCat"));
  QMenu* chooseSubCat = subMenu(search, QStringLiteral("Выбор по подкатегор&ии"));
  chooseSubCat->menuAction()->setObjectName(QStringLiteral("miChooseSubCat"));
  // prepareSearchMenu finds the item by this exact spelling, so the name must be changed in both
  // places or in neither.
  subMenu(search, QStringLiteral("&Авторы"))
      ->menuAction()
      ->setObjectName(QStringLiteral("dxAuthotsSub"));
  for (QMenu* chooser : {chooseCat, chooseSubCat})
    chooser->setEnabled(true); // the menu action decides
  connect(search, &QMenu::aboutToShow, this, [this] { prepareSearchMenu(); });
  connect(chooseCat, &QMenu::aboutToShow, this,
          [this, chooseCat] { fillCategoryChooser(chooseCat); });
  connect(chooseSubCat, &QMenu::aboutToShow, this,
          [this, chooseSubCat] { fillSubCategoryChooser(chooseSubCat); });

  // The selection counter of both lists.
  for (TreeListView* list : {leftPanel_->tree(), leftPanel_->results()})
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, list] {
      const Qt::KeyboardModifiers held = QApplication::keyboardModifiers();
      // Only Shift and Ctrl are passed on; Alt and other modifiers are masked out.
      showStatusField(ql::SelectedCountChanged(list->treeModel()->list(),
                                               held & (Qt::ShiftModifier | Qt::ControlModifier)));
    });
}

// Each menu gets a box of its own, since the default widget can sit in one place only. The items
// are collected in edCaptions_ so that prepareEditMenu can refresh them together.
QWidgetAction* TfmQL6Main::captionBox(QMenu* menu) {
  auto* item = new QWidgetAction(menu);
  item->setObjectName(QStringLiteral("edCaption"));
  item->setStatusTip(QStringLiteral("Название"));
  auto* holder = new QWidget;
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(24, 2, 8, 2);
  auto* label = new QLabel(QStringLiteral("&Название"));
  auto* box = new QLineEdit;
  box->setObjectName(QStringLiteral("edCaptionBox"));
  box->setToolTip(QStringLiteral("Название"));
  box->setFixedWidth(100);
  label->setBuddy(box);
  row->addWidget(label);
  row->addWidget(box, 1);
  // The action takes ownership of holder here, and with it the label and the box, which is why
  // holder is made without a parent.
  item->setDefaultWidget(holder);
  connect(box, &QLineEdit::returnPressed, this, [this, box] { captionBoxReturn(box); });
  edCaptions_ << item;
  return item;
}

void TfmQL6Main::captionBoxReturn(QLineEdit* box) {
  std::string text = box->text().toStdString();
  runTreeCommand([&] { ql::RenameFromTitleBox(state_, text, editLevel_, viewFacts()); });
  // The box is filled from text again, so it shows whatever the command left there.
  box->setText(QString::fromStdString(text));
  // Return in the box triggers no menu item, so the menu would stay open. The walk goes up from
  // the box through its holder and closes each menu among the parents.
  for (QWidget* menu = box->parentWidget(); menu != nullptr; menu = menu->parentWidget())
    if (auto* popup = qobject_cast<QMenu*>(menu))
      popup->close();
}

ql::NoteFacts TfmQL6Main::noteFacts() const {
  // A location counts as a known page when a non-empty title is found for it.
  const std::string& location = state_.viewer.address.text;
  return {!ql::FindPageTitle(state_, location).empty(), location, viewer_->noteView().modified()};
}

void TfmQL6Main::prepareEditMenu() {
  const ql::EditMenuState menu = ql::PrepareEditMenu(state_, viewFacts(), noteFacts());
  for (QWidgetAction* item : edCaptions_) {
    item->setVisible(menu.edCaptionVisible);
    // A menu places the widgets of visible items only: a hidden item's box
    // would stay where it was, over the items below.
    item->defaultWidget()->setVisible(menu.edCaptionVisible);
    item->defaultWidget()->findChild<QLineEdit*>()->setText(
        QString::fromStdString(menu.edCaptionText));
  }
  // A negative level means no change. Otherwise the level is remembered until Return is pressed in
  // the box, when the rename uses it.
  if (menu.editLevel >= 0)
    editLevel_ = menu.editLevel;
  prepareMarkMenu();
  dxNote->menuAction()->setEnabled(menu.dxNoteEnabled);
  // While the submenu is disabled, its commands keep the states and caption they had before.
  if (menu.dxNoteEnabled) {
    action(Command::NoteSave)->setEnabled(menu.noteSaveEnabled);
    action(Command::NoteDelete)->setEnabled(menu.noteDeleteEnabled);
    action(Command::NoteAdd)->setText(QString::fromStdString(menu.noteAddCaption));
  }
}

void TfmQL6Main::prepareMarkMenu() {
  const ql::MarkMenu menu = ql::PrepareMarkMenu(state_, viewFacts());
  miCheckArticleAs->menuAction()->setVisible(menu.visible);
  // A hidden submenu keeps its old captions and check marks; they are set anew the next time it is
  // visible.
  if (!menu.visible)
    return;
  miCheckArticleAs->setTitle(QString::fromStdString(menu.caption));
  // The captions and pressedButton follow the order of kMarkActions. A pressedButton of 1 checks
  // the second command and clears the others; -1 matches no index, so all are cleared.
  for (std::size_t i = 0; i < ql::kMarkActions.size(); ++i) {
    QAction* command = action(ql::kMarkActions[i].command);
    command->setText(QString::fromStdString(menu.actionCaptions[i]));
    command->setChecked(static_cast<int>(i) == menu.pressedButton);
  }
}

void TfmQL6Main::prepareSearchMenu() {
  const ql::SearchMenuState menu = ql::PrepareSearchMenu(state_);
  for (const auto& [name, enabled] : {std::pair{"miChooseCat", menu.chooseCatEnabled},
                                      std::pair{"miChooseSubCat", menu.chooseSubCatEnabled},
                                      std::pair{"dxAuthotsSub", menu.authorsEnabled},
                                      std::pair{"miShowArticles", menu.showArticlesEnabled}})
    for (QAction* item : menuBar()->findChildren<QAction*>(QString::fromLatin1(name)))
      item->setEnabled(enabled);
}

void TfmQL6Main::fillCategoryChooser(QMenu* menu) {
  // The list is rebuilt at each opening, so it follows changes in the tree.
  menu->clear();
  // The caption is for display, while the click opens the page by title. The title is copied into
  // the handler, which outlives this loop.
  for (const ql::ChooserEntry& entry : ql::CategoryChooserEntries(state_.tree))
    connect(menu->addAction(QString::fromStdString(entry.caption)), &QAction::triggered, this,
            [this, title = entry.title] { showIndexPage(title); });
}

void TfmQL6Main::fillSubCategoryChooser(QMenu* menu) {
  menu->clear();
  // One level deeper than fillCategoryChooser: a group becomes a submenu and its entries open
  // subcategory pages.
  for (const ql::ChooserGroup& group : ql::SubCategoryChooserGroups(state_.tree)) {
    QMenu* category = menu->addMenu(QString::fromStdString(group.caption));
    for (const ql::ChooserEntry& entry : group.entries)
      connect(category->addAction(QString::fromStdString(entry.caption)), &QAction::triggered, this,
              [this, title = entry.title] { showSubCategoryPage(title); });
  }
}

void TfmQL6Main::popupTreeMenu(const QPoint& at) {
  // popup() returns without waiting for a choice, and the aboutToShow handler prepares the items
  // before they are seen.
  pmTreeList->popup(at);
}
