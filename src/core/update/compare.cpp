/*
 * Compares the update lists with the article tree and the archive folder, and collects what is
 * still to fetch. Linked files are checked first, because the article pass takes its counts of
 * missing files from that result. An article is looked up by walking the whole tree and comparing
 * file names by key.
 */
#include "core/update/compare.h"

#include "core/text/title_key.h"
#include "core/update/list_names.h"

#include <algorithm>

namespace ql::update {
namespace {

template <typename Visit> void forEachArticle(const TreeList& tree, Visit visit) {
  for (int c = 0; c < tree.topCount(); ++c) {
    const TreeNode* category = tree.top(c);
    for (int s = 0; s < category->childCount(); ++s) {
      const TreeNode* subCategory = category->child(s);
      for (int a = 0; a < subCategory->childCount(); ++a)
        visit(subCategory->child(a));
    }
  }
}

bool sameFile(const TreeNode* article, const std::string& key) {
  return text::titleKey(article->value(ColFileName)) == key;
}

} // namespace

TreeNode* FindArticleByFile(const TreeList& tree, std::string_view name) {
  const std::string key = text::titleKey(name);
  TreeNode* found = nullptr;
  // Without this, a blank name would match an article whose file name is blank.
  if (key.empty())
    return nullptr;
  // The walk has no early stop: a later match replaces an earlier one, which makes the last in
  // tree order win.
  forEachArticle(tree, [&](TreeNode* article) {
    if (sameFile(article, key))
      found = article;
  });
  return found;
}

bool ArticleInArchive(const TreeList& tree, const UpdateFolder& folder, std::string_view name) {
  // Every match gives the same answer, so the last one is as good as any.
  return FindArticleByFile(tree, name) != nullptr && folder.holdsFile(name);
}

PendingLists CompareWithArchive(const TreeList& tree, const UpdateFolder& folder,
                                const NewArticlesList& articles, const LinkedFilesList& linked,
                                const CompareProgress& progress) {
  PendingLists pending;
  // Progress follows the lines of each file, the skipped ones included.
  const int linkedLines = std::max(linked.lineCount, static_cast<int>(linked.files.size()));
  progress(0, linkedLines);
  int position = 0;
  for (const LinkedFileLine& file : linked.files) {
    progress(++position, linkedLines);
    if (!folder.holdsFile(file.linkedPath))
      pending.files.push_back(file);
  }
  const int articleLines = std::max(articles.lineCount, static_cast<int>(articles.articles.size()));
  progress(0, articleLines);
  position = 0;
  for (const NewArticleLine& article : articles.articles) {
    progress(++position, articleLines);
    // An article already in the archive is still pending when one of its linked files is missing,
    // and the count goes into its row.
    int missing = 0;
    for (const LinkedFileLine& file : pending.files)
      if (file.articleFile == article.fileName)
        ++missing;
    // The missing files were checked above; none of ours fetches meanwhile.
    if (!ArticleInArchive(tree, folder, article.fileName) || missing > 0)
      pending.articles.push_back(
          {article.title, article.fileName, article.category, article.subCategory, missing});
  }
  return pending;
}

} // namespace ql::update
