#pragma once

#include "core/catalogue/tree_list.h"
#include "core/text/cp1251.h"

#include <string>
#include <vector>

namespace ql::test {

// A compact outline for fixtures; texts are UTF-8.
struct ArticleSpec {
  ArticleSpec(std::string t, std::string f, std::string m = {})
      : title(std::move(t)), file(std::move(f)), mark(std::move(m)) {}
  std::string title;
  std::string file;
  std::string mark;
};
struct SubSpec {
  std::string title;
  std::vector<ArticleSpec> articles;
};
struct CategorySpec {
  std::string title;
  std::vector<SubSpec> subs;
};

// Appends the outline with counts set; articles get ColState only when a
// mark is given.
inline void buildTree(TreeList& tree, const std::vector<CategorySpec>& outline) {
  for (const auto& category : outline) {
    TreeNode* c = tree.appendTop();
    c->setValue(ColTitle, text::win(category.title));
    c->setValue(ColCount, std::to_string(category.subs.size()));
    for (const auto& sub : category.subs) {
      TreeNode* s = tree.appendChild(c);
      s->setValue(ColTitle, text::win(sub.title));
      s->setValue(ColCount, std::to_string(sub.articles.size()));
      for (const auto& article : sub.articles) {
        TreeNode* a = tree.appendChild(s);
        a->setValue(ColTitle, text::win(article.title));
        a->setValue(ColFileName, text::win(article.file));
        if (!article.mark.empty())
          a->setValue(ColState, article.mark);
      }
    }
  }
}

// Titles of a sibling list, UTF-8, for comparisons.
inline std::vector<std::string> titlesOf(const TreeList& tree, const TreeNode* parent) {
  std::vector<std::string> titles;
  for (int i = 0; i < tree.childCountOf(parent); ++i)
    titles.push_back(text::toUtf8(tree.childOf(parent, i)->value(ColTitle)));
  return titles;
}

} // namespace ql::test
