/*
 * Walks the three-level tree once and puts each article into one counter of each of three groups:
 * mark, note and view. The walk also drives the progress window and lets the interface process its
 * events once per category, before that category's articles are counted. The number formatting at
 * the end does not depend on the walk.
 */
#include "core/stats/tree_statistics.h"

#include "core/catalogue/note_file.h"
#include "core/catalogue/tree_ops.h"
#include "core/text/cp1251.h"

namespace ql::stats {
namespace {

void countArticle(TreeStatistics& counts, const TreeNode& article,
                  const std::filesystem::path& baseDir) {
  // A mark that equals none of the three constants counts as unread, so these four counters add up
  // to the number of articles.
  const std::string_view mark = article.value(ColState);
  if (mark == kMarkFavorite)
    ++counts.favourite;
  else if (mark == kMarkNew)
    ++counts.fresh;
  else if (mark == kMarkRead)
    ++counts.read;
  else
    ++counts.unread;
  // The same rule as the note filters, so a click on a count lists as many.
  std::error_code error;
  // The overload with an error code does not throw; a path that cannot be examined gives false and
  // counts as without a note.
  if (std::filesystem::is_regular_file(NoteFileName(baseDir, article.value(ColFileName)), error))
    ++counts.withNote;
  else
    ++counts.withoutNote;
  if (article.value(ColLook).empty())
    ++counts.notViewed;
  else
    ++counts.viewed;
}

} // namespace

TreeStatistics ComputeTreeStatistics(const TreeList& tree, const std::filesystem::path& baseDir,
                                     Ui& ui) {
  TreeStatistics counts;
  // Returning before progressOpen means an empty tree shows no window and needs no matching
  // progressClose.
  if (tree.empty())
    return counts;
  counts.categories = tree.topCount();
  ui.progressOpen("Анализ дерева");
  ui.progressOuter(0, counts.categories);
  for (int c = 0; c < counts.categories; ++c) {
    const TreeNode* category = tree.top(c);
    ui.progressText(std::to_string(c) + " из " + std::to_string(counts.categories), {});
    ui.progressOuter(c + 1, counts.categories);
    ui.processEvents();
    counts.subCategories += category->childCount();
    if (category->childCount() == 0) {
      ++counts.emptyCategories;
      continue;
    }
    ui.progressText(std::to_string(c) + " из " + std::to_string(counts.categories),
                    "Категория: " + text::toUtf8(category->value(ColTitle)));
    for (int s = 0; s < category->childCount(); ++s) {
      const TreeNode* sub = category->child(s);
      ui.progressInner(s + 1, category->childCount());
      counts.articles += sub->childCount();
      if (sub->childCount() == 0)
        ++counts.emptySubCategories;
      for (int a = 0; a < sub->childCount(); ++a)
        countArticle(counts, *sub->child(a), baseDir);
    }
  }
  ui.progressClose();
  return counts;
}

std::string LeftPadZero(std::string_view text, std::size_t width) {
  std::string padded(text);
  // The test keeps the unsigned subtraction from wrapping: "42" at width 5 gets three zeros,
  // "123456" stays as it is.
  if (padded.size() < width)
    padded.insert(0, width - padded.size(), '0');
  return padded;
}

std::string CounterText(int value) {
  return LeftPadZero(std::to_string(value), 5);
}

} // namespace ql::stats
