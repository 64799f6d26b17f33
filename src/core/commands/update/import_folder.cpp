/*
 * Adds the articles named in an unpacked list file to the tree, without any download. The list is
 * read from BaseDir and handled line by line: an article that parses, is not in the tree yet and
 * has its file in the folder is added and shown in the result list. A missing list ends the import
 * with a message and an untouched result.
 */
#include "core/commands/update/import_folder.h"

#include "core/catalogue/tree_ops.h"
#include "core/commands/catalogue/add_nodes.h"
#include "core/commands/search/results.h"
#include "core/files/atomic_file.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/update/compare.h"
#include "core/update/list_names.h"

namespace ql::update {
namespace {

inline constexpr int kNoListTopic = 89;
inline constexpr int kImportedTopic = 88;

} // namespace

ImportResult ImportFromFolder(MainState& state, ImportView& view, Ui& ui) {
  ImportResult result;
  const auto bytes = files::readWholeFile(state.baseDir / kNewArticlesFile);
  if (!bytes) {
    ui.message(MessageKind::Information,
               "Не найден файл со списком новых статей! Этот файл появится в каталоге "
               "программы, после того как Вы скачаете архив новых статей и разархивируете его "
               "ТОЧНО в каталог программы Quillora",
               MessageButtons::Ok, kNoListTopic);
    return result;
  }
  result.listFound = true;
  const UpdateFolder folder(state.baseDir);
  const auto lines = SplitListLines(*bytes);
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i < count; ++i) {
    // One line at a time, so the bars follow every line of the file.
    const NewArticlesList one = ReadNewArticlesList(lines[i], folder);
    // Counts only the lines the reader rejected; articles passed over by the checks below are not
    // included.
    result.skippedLines += static_cast<int>(one.skipped.size());
    const std::string fileName = one.articles.empty() ? std::string() : one.articles[0].fileName;
    // Reported before any `continue`, with an empty name if the line gave no article, so the
    // progress reaches `count` in every case.
    view.line(i + 1, count, text::toUtf8(fileName));
    if (one.articles.empty())
      continue;
    const NewArticleLine& article = one.articles[0];
    // Checked against the tree as it stands now, with what earlier lines added.
    if (FindArticleByFile(state.tree, article.fileName) != nullptr ||
        !folder.holdsFile(article.fileName))
      continue;
    // The node may be null; then the article is neither shown nor counted.
    if (TreeNode* node = AddArticleByPath(state, article.title, article.subCategory, true, "2",
                                          article.fileName, article.category)) {
      search::AppendResult(*node, state.found, state.search.foundCountLabel);
      SortTree(state.found);
      ++result.added;
    }
  }
  ui.message(MessageKind::Information,
             formatMessage("Найдено и добавлено в архив новых статей: %d", state.found.topCount()),
             MessageButtons::Ok, kImportedTopic);
  return result;
}

} // namespace ql::update
