/*
 * Sets article marks on the selected nodes and describes the mark menu for the current selection.
 * The command works on the search list or the main tree, whichever page is shown, and copies each
 * mark to the other list by file name, so that both show the same state. The menu reads the same
 * list and the same action table.
 */
#include "core/commands/catalogue/marks.h"

#include "core/catalogue/tree_ops.h"
#include "core/commands/history/tree_steps.h"
#include "core/state/main_state.h"

namespace ql {
namespace {

// Only article nodes carry a mark: tlSearch holds nothing else.
bool isArticle(const TreeList& list, const TreeNode& node) {
  return list.flat() || node.level() == kArticleLevel;
}

} // namespace

// The order matters: the menu uses these positions as button indexes and treats the last entry,
// with the empty mark, as the fallback.
const std::array<MarkAction, 4> kMarkActions = {{
    {Command::CheckFavorite, "dxCheckFavorite", "&избранные", kMarkFavorite},
    {Command::CheckNew, "dxCheckNew", "&новые", kMarkNew},
    {Command::CheckReaded, "dxCheckReaded", "&прочитанные", kMarkRead},
    {Command::CheckNonReaded, "dxCheckNonReaded", "н&епрочитанные", ""},
}};

TreeList& MarkList(MainState& state, const ViewFacts& view) {
  return view.searchPageShown ? state.found : state.tree;
}

const TreeList& MarkList(const MainState& state, const ViewFacts& view) {
  return view.searchPageShown ? state.found : state.tree;
}

void MarkSelected(MainState& state, const ViewFacts& view, std::string_view mark) {
  TreeList& list = MarkList(state, view);
  TreeList& other = view.searchPageShown ? state.tree : state.found;
  const TreeNode* first = nullptr;
  for (int i = 0; i < list.selectedCount(); ++i) {
    TreeNode* node = list.selected(i);
    if (!isArticle(list, *node))
      continue;
    // The first article met names the step; selected categories and subcategories are passed over,
    // and with no article at all nothing is recorded.
    if (first == nullptr)
      first = node;
    node->setValue(ColState, std::string(mark));
    SetMarkByFile(other, node->value(ColFileName), mark);
    StoreNodeImage(list, *node);
  }
  if (first != nullptr)
    RecordTreeStep(state, step::kMark, std::string(first->value(ColTitle)));
}

bool AllSameMark(const TreeList& list) {
  const TreeNode* first = list.selected(0);
  if (first == nullptr)
    return false;
  for (int i = 1; i < list.selectedCount(); ++i)
    if (list.selected(i)->value(ColState) != first->value(ColState))
      return false;
  return true;
}

void SetMarkByFile(TreeList& list, std::string_view fileName, std::string_view mark) {
  TreeNode* match = nullptr;
  // The walk is not cut short at a match; the null test keeps the first one.
  list.forEachNode([&](TreeNode* node) {
    if (match == nullptr && isArticle(list, *node) && node->value(ColFileName) == fileName)
      match = node;
  });
  if (match == nullptr)
    return;
  match->setValue(ColState, std::string(mark));
  StoreNodeImage(list, *match);
}

MarkMenu PrepareMarkMenu(const MainState& state, const ViewFacts& view) {
  MarkMenu menu;
  const TreeList& list = MarkList(state, view);
  const TreeNode* first = list.selected(0);
  if (first == nullptr || list.topCount() == 0 || view.leftPanelWidth <= 18 ||
      !isArticle(list, *first))
    return menu;
  menu.visible = true;
  const int count = list.selectedCount();
  if (count > 1)
    menu.caption = "&Отметить статьи [" + std::to_string(count) + "] как";
  for (std::size_t i = 0; i < kMarkActions.size(); ++i)
    menu.actionCaptions[i] =
        count > 1 ? kMarkActions[i].plural : CommandInfoOf(kMarkActions[i].command).caption;
  if (AllSameMark(list)) {
    const std::string_view mark = first->value(ColState);
    // Button 3 stays pressed for an empty mark or one that none of the first three actions has. A
    // shared kMarkNew gives 1, and differing marks never get here, leaving -1.
    menu.pressedButton = 3;
    for (int i = 0; i < 3; ++i)
      if (mark == kMarkActions[static_cast<std::size_t>(i)].mark)
        menu.pressedButton = i;
  }
  return menu;
}

} // namespace ql
