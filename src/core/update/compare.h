#pragma once

#include "core/catalogue/tree_list.h"
#include "core/update/update_lists.h"

#include <functional>
#include <string_view>
#include <vector>

namespace ql::update {

class UpdateFolder;

// An article still to fetch (a row of tlNewArticles).
struct PendingArticle {
  std::string title;
  std::string fileName;
  std::string category;
  std::string subCategory;
  int missingFiles = 0; // linked files missing at comparison time
};

// What a comparison leaves to fetch, in list order.
struct PendingLists {
  std::vector<PendingArticle> articles; // tlNewArticles
  std::vector<LinkedFileLine> files;    // tlArticlesFiles
};

// The last article of the tree, in tree order, whose file name matches
// `name` trimmed and ignoring case; none for a blank name.
TreeNode* FindArticleByFile(const TreeList& tree, std::string_view name);

// True when the tree has an article with this file name and the file is
// in the archive folder.
bool ArticleInArchive(const TreeList& tree, const UpdateFolder& folder, std::string_view name);

// pbDownload's position and maximum while a list is compared.
using CompareProgress = std::function<void(int position, int maximum)>;

// The missing linked files and the pending articles of the lists as read.
PendingLists CompareWithArchive(const TreeList& tree, const UpdateFolder& folder,
                                const NewArticlesList& articles, const LinkedFilesList& linked,
                                const CompareProgress& progress);

} // namespace ql::update
