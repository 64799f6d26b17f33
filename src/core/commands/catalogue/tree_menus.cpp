/*
 * Supplies the fixed item lists of the Edit, tree and search menus and works out what they show
 * for the current selection and note. It also builds the category and subcategory choosers from
 * the tree, and turns selection changes and keys into a status text or an action for the window to
 * carry out. Apart from refreshing node images, nothing here changes the tree.
 */
#include "core/commands/catalogue/tree_menus.h"

#include "core/catalogue/note_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"

namespace ql {
namespace {

// Shared by the search menu, which returns this list itself, and the search list's menu, which
// extends a copy.
const std::vector<MenuItem> kSearchItems = {
    {"dxAllArticlesList", "&Все статьи списком", "", false},
    {"miChooseCat", "Выбор по &категории", "", true},
    {"miChooseSubCat", "Выбор по подкатегор&ии", "", false},
    {"dxAuthotsSub", "&Авторы", "", true},
    {"dxSearch", "По&иск", "F3", true},
    {"dxSearchInArticlesText", "Искать по &тексту...", "Ctrl+F", false},
    {"dxPointer", "&Указатель", "F6", true},
    {"dxRandArticle", "&Случайная статья", "F7", false},
    {"miShowArticles", "&Показать статьи", "", false},
};

// The node commands that the Edit menu and the tree's own menu share.
const std::vector<MenuItem> kNodeEditItems = {
    {"dxAddCat", "Добавить &категорию...", "Alt+Ins", true},
    {"dxAddArticle", "Добавить &статью...", "Ins", false},
    {"dxMove", "Пере&местить...", "", false},
    {"dxDelArticleOrCat", "&Удалить статью", "Ctrl+Del", false},
    {"edCaption", "&Название", "", true},
    {"miCheckArticleAs", "&Отметить статью как", "", true},
    {"dxArticlesProperties", "С&войства статьи...", "Alt+Enter", true},
    {"dxNote", "Примечание", "", false},
};

} // namespace

const std::vector<MenuItem>& EditMenuItems() {
  // Built on the first call and kept, so the returned reference stays valid. The shared list must
  // already be constructed by then, so don't call this while static objects of other source files
  // are being initialised.
  static const std::vector<MenuItem> items = [] {
    std::vector<MenuItem> list = {
        {"dxTreeUndo", "&Отменить действие", "Ctrl+Z", false},
        {"dxTreeRedo", "&Вернуть действие", "Ctrl+Y", false},
    };
    list.insert(list.end(), kNodeEditItems.begin(), kNodeEditItems.end());
    return list;
  }();
  return items;
}

const std::vector<MenuItem>& TreeListMenuItems() {
  static const std::vector<MenuItem> items = [] {
    std::vector<MenuItem> list = {
        {"dxExpand", "&Развернуть весь список", "Ctrl+Alt+Down", false},
        {"dxCollapse", "&Свернуть весь список", "Ctrl+Alt+Up", false},
    };
    list.insert(list.end(), kNodeEditItems.begin(), kNodeEditItems.end());
    list.push_back({"dxTreeStat", "Статистика &дерева...", "", true});
    list.push_back({"dxShowFoundedArticles", "Показать &найденные статьи", "Ctrl+F11", true});
    return list;
  }();
  return items;
}

const std::vector<MenuItem>& SearchMenuItems() {
  return kSearchItems;
}

const std::vector<MenuItem>& SearchListMenuItems() {
  static const std::vector<MenuItem> items = [] {
    // A copy, so the two added items don't appear in the plain search menu.
    std::vector<MenuItem> list = kSearchItems;
    list.push_back({"miCheckArticleAs", "&Отметить статью как", "", true});
    list.push_back({"dxTreeList", "&Показать дерево статей", "F11", true});
    return list;
  }();
  return items;
}

EditMenuState PrepareEditMenu(const MainState& state, const ViewFacts& view,
                              const NoteFacts& notes) {
  EditMenuState menu;
  const TreeList& tree = state.tree;
  // The title box is filled only for a single selected node in a visible tree; otherwise its
  // fields keep their defaults. The level stored here is the kind of value RenameFromTitleBox
  // takes as `editLevel`.
  if (!tree.empty() && TreePanelShown(view) && tree.selectedCount() == 1) {
    const TreeNode* node = tree.selected(0);
    menu.edCaptionVisible = true;
    menu.edCaptionText = text::toUtf8(node->value(ColTitle));
    menu.editLevel = node->level();
  }
  menu.markMenu = PrepareMarkMenu(state, view);
  menu.dxNoteEnabled = notes.pageKnown;
  // Without a known page there is no location to build a file name from, so the remaining note
  // fields keep their defaults.
  if (notes.pageKnown) {
    menu.noteSaveEnabled = notes.noteModified;
    std::error_code error;
    // A file system error gives false instead of throwing, so the menu then offers to add a note
    // and leaves deletion disabled.
    const bool exists =
        std::filesystem::is_regular_file(NoteFileName(state.baseDir, notes.location), error);
    menu.noteAddCaption = exists ? "&Изменить примечание" : "&Добавить заметки";
    menu.noteDeleteEnabled = exists;
  }
  return menu;
}

SearchMenuState PrepareSearchMenu(const MainState& state) {
  // All four flags depend only on whether the tree has anything in it.
  const bool any = !state.tree.empty();
  return {any, any, any, any};
}

std::vector<ChooserEntry> CategoryChooserEntries(const TreeList& tree) {
  std::vector<ChooserEntry> entries;
  for (int c = 0; c < tree.topCount(); ++c)
    entries.push_back(
        {text::toUtf8(tree.top(c)->value(ColTitle)), std::string(tree.top(c)->value(ColTitle))});
  return entries;
}

std::vector<ChooserGroup> SubCategoryChooserGroups(const TreeList& tree) {
  std::vector<ChooserGroup> groups;
  for (int c = 0; c < tree.topCount(); ++c) {
    const TreeNode* category = tree.top(c);
    // A category without subcategories still gets its group, with no entries.
    ChooserGroup group{text::toUtf8(category->value(ColTitle)), {}};
    for (int s = 0; s < category->childCount(); ++s)
      group.entries.push_back({text::toUtf8(category->child(s)->value(ColTitle)),
                               std::string(category->child(s)->value(ColTitle))});
    groups.push_back(std::move(group));
  }
  return groups;
}

StatusField SelectedCountChanged(TreeList& list, bool shiftOrCtrlHeld) {
  StatusField field;
  // The caption stays empty without Shift or Ctrl, while the images are refreshed either way.
  if (shiftOrCtrlHeld)
    field.caption = "Выбрано: " + std::to_string(list.selectedCount());
  RefreshSelectedImages(list);
  return field;
}

TreeKeyAction TreeKeyDown(const TreeList& tree, TreeKey key, bool ctrl, bool shift) {
  switch (key) {
  case TreeKey::Enter:
    // Enter opens the article only when pressed alone. The menu keys and F2 below ignore `ctrl`
    // and `shift`.
    return ctrl || shift ? TreeKeyAction::None : TreeKeyAction::OpenArticle;
  case TreeKey::ContextMenu:
  case TreeKey::ShiftF10:
    return TreeKeyAction::PopupMenu;
  case TreeKey::F2:
    // Same condition as in RenameWithInputBox, which refuses any other selection size.
    return tree.selectedCount() == 1 ? TreeKeyAction::Rename : TreeKeyAction::None;
  default:
    return TreeKeyAction::None;
  }
}

ScreenPoint TreeMenuKeyPoint(ScreenPoint leftPanelTopLeft, int captionHeight) {
  // Puts the menu just below the panel's caption: a corner at (100, 200) and a caption 25 high
  // give (100, 225).
  return {leftPanelTopLeft.x, leftPanelTopLeft.y + captionHeight};
}

} // namespace ql
