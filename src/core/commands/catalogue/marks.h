#pragma once

#include "core/catalogue/tree_list.h"
#include "core/ports/commands.h"
#include "core/ports/view_facts.h"

#include <array>
#include <string>
#include <string_view>

namespace ql {

struct MainState;

// acCheckFavorite, acCheckNew, acCheckReaded, acCheckNonReaded (always
// enabled), in this order, and their buttons dxCheckFavorite ... (a group of
// two-state buttons, all of which may be up).
struct MarkAction {
  Command command; // its caption is the singular
  const char* button;
  const char* plural;
  std::string_view mark;
};
extern const std::array<MarkAction, 4> kMarkActions;

// The list the mark commands work on: tlSearch when nbMain shows the search
// page, else tlMain.
TreeList& MarkList(MainState& state, const ViewFacts& view);
const TreeList& MarkList(const MainState& state, const ViewFacts& view);

// Sets the mark of every selected article of the list, and of the articles
// with the same file name in the other list, then records the step.
void MarkSelected(MainState& state, const ViewFacts& view, std::string_view mark);

// False with nothing selected; true with one node or when every selected node
// has the first one's mark.
bool AllSameMark(const TreeList& list);

// The first node of tlSearch, or the first article of tlMain in tree order,
// whose file name equals `fileName` exactly gets the mark.
void SetMarkByFile(TreeList& list, std::string_view fileName, std::string_view mark);

// miCheckArticleAs as it opens.
struct MarkMenu {
  bool visible = false;
  std::string caption = "&Отметить статью как";
  std::string hint = "Отметить статью как...";
  std::array<std::string, 4> actionCaptions; // in kMarkActions order
  int pressedButton = -1;                    // index into kMarkActions, -1 all up
};
MarkMenu PrepareMarkMenu(const MainState& state, const ViewFacts& view);

} // namespace ql
