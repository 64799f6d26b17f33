/*
 * Renames one selected node or deletes the selected ones, and works out the state of the delete
 * command. Both rename paths check the typed title and then share one helper that writes it, sorts
 * the tree and records the step; one path reports refusals, the other stays silent. Deletion
 * gathers all it needs from the nodes first (parents to adjust, note files, the text of the step)
 * and only then removes them, because the pointers and references into the tree end there.
 */
#include "core/commands/catalogue/rename_delete.h"

#include "core/catalogue/note_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/commands/history/tree_steps.h"
#include "core/forms/edit_messages.h"
#include "core/ports/input_box.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace ql {
namespace {

constexpr const char* kPrompts[] = {"Заголовок категории", "Заголовок подкатегории",
                                    "Заголовок статьи"};

// The name check depends on the level alone: each level has its own lookup over the whole tree,
// not just among the siblings of the node.
bool titleTaken(const TreeList& tree, int level, std::string_view title) {
  switch (level) {
  case kCategoryLevel:
    return CategoryExists(tree, title);
  case kSubCategoryLevel:
    return SubCategoryExists(tree, title);
  default:
    return ArticleExists(tree, title);
  }
}

const EditMessage& takenMessage(int level) {
  switch (level) {
  case kCategoryLevel:
    return msg::kCategoryExists;
  case kSubCategoryLevel:
    return msg::kSubCategoryExists;
  default:
    return msg::kArticleExists;
  }
}

std::string parentTitle(const TreeNode& node) {
  return node.parent() == nullptr ? std::string() : std::string(node.parent()->value(ColTitle));
}

// The old title is copied before setValue replaces it. The step text is old title, new title,
// level and parent title: renaming "A" to "B" at level 1 under "C" records "A*B`1*C". A category
// has no parent, so its text ends with the "*".
void rename(MainState& state, TreeNode& node, const std::string& title) {
  const std::string old(node.value(ColTitle));
  node.setValue(ColTitle, title);
  SortTree(state.tree);
  RecordTreeStep(state, step::kRename,
                 old + "*" + title + "`" + std::to_string(node.level()) + "*" + parentTitle(node));
}

// Starts with the node itself, so a caller that asks about the ancestors only has to pass the
// parent.
bool isSelectedOrBelowSelected(const TreeNode* node) {
  for (; node != nullptr; node = node->parent())
    if (node->isSelected())
      return true;
  return false;
}

// Descends from any level and keeps one entry per article, duplicates included; removeNotes relies
// on those repeats for its count.
void collectFiles(const TreeNode& node, std::vector<std::string>& files) {
  if (node.level() == kArticleLevel)
    files.emplace_back(node.value(ColFileName));
  for (int i = 0; i < node.childCount(); ++i)
    collectFiles(*node.child(i), files);
}

// Up to this many notes are compared one by one with each article; above it the stem map is used.
constexpr std::size_t kFewNotes = 8;

// Notes are keyed by the file-name part only, so an article that stays may
// share a note with one that goes: such a note is kept.
void removeNotes(const MainState& state, const std::vector<std::string>& files) {
  // `count` is how many of the deleted articles use the note, `total` how many articles in the
  // whole tree do, the deleted ones among them.
  struct Going {
    NoteStem stem;
    std::string name;
    int count = 0;
    int total = 0;
  };
  std::vector<Going> going;
  // Maps a stem text to indexes into `going`; indexes stay valid when that vector grows, pointers
  // would not. The keys are views, so the text behind them must outlive the map.
  std::unordered_map<std::string_view, std::vector<std::size_t>> byStem;
  std::error_code error;
  for (const std::string& file : files) {
    const NoteStem stem = NoteStemOf(file);
    auto& candidates = byStem[stem.stem];
    auto it = std::find_if(candidates.begin(), candidates.end(),
                           [&](std::size_t i) { return going[i].stem == stem; });
    // A further deleted article with the same note raises the count and doesn't add a second
    // entry.
    if (it != candidates.end()) {
      ++going[*it].count;
      continue;
    }
    std::string name = NoteName(file);
    // An article without a note file is dropped here. The error_code overloads keep file system
    // errors from throwing: a failed check counts as no note.
    if (name.empty() ||
        !std::filesystem::is_regular_file(state.baseDir / "notes" / text::toUtf8(name), error))
      continue;
    candidates.push_back(going.size());
    going.push_back({stem, std::move(name), 1, 0});
  }
  // Only notes that exist need the look at the articles that stay.
  if (going.empty())
    return;
  // Mostly one note goes, or a few: comparing each stem with theirs costs
  // less than hashing it.
  const bool few = going.size() <= kFewNotes;
  const TreeList& tree = state.tree;
  // The walk needs the tree as it was before the deletion, since `total` must include the articles
  // that go.
  for (int c = 0; c < tree.topCount(); ++c)
    for (const TreeNode* sub : tree.top(c)->children())
      for (const TreeNode* article : sub->children()) {
        const NoteStem stem = NoteStemOf(article->value(ColFileName));
        if (few) {
          for (Going& note : going)
            note.total += note.stem == stem ? 1 : 0;
        } else if (auto it = byStem.find(stem.stem); it != byStem.end()) {
          for (std::size_t i : it->second)
            going[i].total += going[i].stem == stem ? 1 : 0;
        }
      }
  // The note goes only if no remaining article uses it. With two deleted articles on one note and
  // three in the tree, 3 <= 2 fails and the file stays; with two in the tree it is removed. A
  // failed removal is passed over silently.
  for (const Going& note : going)
    if (note.total <= note.count)
      std::filesystem::remove(state.baseDir / "notes" / text::toUtf8(note.name), error);
}

} // namespace

int RenameWithInputBox(MainState& state, Ui& ui, InputBox& input) {
  TreeList& tree = state.tree;
  // Only this case returns -1. Cancelling, a refused title and an unchanged one all return the
  // level, just as a successful rename does.
  if (tree.selectedCount() != 1)
    return -1;
  TreeNode& node = *tree.selected(0);
  const int level = node.level();
  // The index is held at 2 so that a deeper level can't read past the three prompts.
  const auto answer = input.inputQuery("Изменить заголовок", kPrompts[level > 2 ? 2 : level],
                                       text::toUtf8(node.value(ColTitle)));
  if (!answer)
    return level;
  const std::string trimmedAnswer(text::trimmed(*answer));
  if (trimmedAnswer.empty())
    return level;
  const auto title = EncodeTyped(&ui, trimmedAnswer);
  if (!title)
    return level;
  if (!IsValidTitle(*title)) {
    ShowMessage(ui, msg::kForbiddenChars);
    return level;
  }
  const std::string_view current = node.value(ColTitle);
  if (*title == current)
    return level;
  // A change of letter case alone, such as "abc" to "Abc", skips the lookup, where the node's own
  // title could count as taken.
  if (!text::sameTextIgnoringCase(*title, current) && titleTaken(tree, level, *title)) {
    ShowMessage(ui, takenMessage(level));
    return level;
  }
  rename(state, node, *title);
  return level;
}

bool RenameFromTitleBox(MainState& state, std::string& boxText, int editLevel,
                        const ViewFacts& view) {
  // The trimmed text goes back to the box even when the rename is then refused.
  boxText = std::string(text::trimmed(boxText));
  TreeList& tree = state.tree;
  const auto title = EncodeTyped(nullptr, boxText);
  if (boxText.empty() || !title || !IsValidTitle(*title) || !view.treeVisible ||
      tree.selectedCount() != 1)
    return false;
  TreeNode& node = *tree.selected(0);
  const std::string_view current = node.value(ColTitle);
  if (*title == current)
    return false;
  // The lookup goes by the level passed in, not by the level of the node selected now.
  if (!text::sameTextIgnoringCase(*title, current) && titleTaken(tree, editLevel, *title))
    return false;
  rename(state, node, *title);
  return true;
}

void DeleteSelected(MainState& state, Ui& ui) {
  TreeList& tree = state.tree;
  const int count = tree.selectedCount();
  if (count == 0)
    return;
  const TreeNode& first = *tree.selected(0);
  const MessageResult answer =
      count == 1 ? ShowMessage(ui, msg::kConfirmDeleteOne, {text::toUtf8(first.value(ColTitle))})
                 : ShowMessage(ui, msg::kConfirmDeleteMany, {std::to_string(count)});
  if (answer != MessageResult::Ok)
    return;

  // Only the top-most selected nodes are deleted; what lies below them goes
  // with them and changes no count of a node that stays.
  std::vector<TreeNode*> roots;
  // With a category and one of its articles selected, only the category becomes a root. Deleting
  // both would touch the article after it had gone with its category.
  for (int i = 0; i < count; ++i) {
    TreeNode* node = tree.selected(i);
    if (!isSelectedOrBelowSelected(node->parent()))
      roots.push_back(node);
  }
  // Runs once per root, so two articles from the same subcategory lower its count by two.
  // Categories have no parent count to adjust.
  for (TreeNode* node : roots)
    if (node->parent() != nullptr)
      AdjustCount(*node->parent(), -1);

  std::vector<std::string> files;
  for (const TreeNode* node : roots)
    collectFiles(*node, files);
  if (state.startedFromHardDisk)
    removeNotes(state, files);

  // `first` is a reference to a node about to be deleted, so its title, level and parent title are
  // copied into the step text now.
  const std::string detail = std::string(first.value(ColTitle)) + "*" +
                             std::to_string(first.level()) + "`" + parentTitle(first);
  tree.beginUpdate();
  for (TreeNode* node : roots)
    tree.deleteNode(node);
  tree.endUpdate();
  RecordTreeStep(state, step::kDelete, detail);
  UpdateStatusCounts(state);
}

ActionState DelArticleOrCatState(const MainState& state, const ViewFacts& view) {
  static constexpr const char* kOne[] = {"&Удалить категорию", "&Удалить подкатегорию",
                                         "&Удалить статью"};
  static constexpr const char* kMany[] = {"&Удалить категории [%d]", "&Удалить подкатегории [%d]",
                                          "&Удалить статьи [%d]"};
  // With nothing selected, the command stays disabled under the article caption.
  ActionState action{false, "&Удалить статью"};
  const TreeList& tree = state.tree;
  const int count = tree.selectedCount();
  if (count == 0)
    return action;
  action.enabled = TreePanelShown(view);
  // The first selected node alone decides the wording, even if the selection mixes levels. The
  // level is capped to stay inside the caption arrays.
  const int level = std::min(tree.selected(0)->level(), kArticleLevel);
  action.caption = count == 1 ? kOne[level] : formatMessage(kMany[level], count);
  return action;
}

} // namespace ql
