/*
 * Builds a three-level tree of categories, subcategories and articles, with random Russian titles,
 * numbered file names and marks. BuildSampleTree makes one generator and passes it by reference to
 * TitleMaker and addArticle, so titles and marks come from a single stream of draws, and an added
 * or moved draw changes everything after it. AddWordToMostTitles works afterwards on a finished
 * tree and draws nothing.
 */
#include "sample_tree.h"

#include "core/catalogue/tree_ops.h"
#include "core/text/cp1251.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace ql::bench {
namespace {

// Words of the titles, separated by "|".
constexpr std::string_view kWords =
    "программирование|потоки|шаблоны|память|указатели|классы|"
    "наследование|исключения|алгоритмы|сортировка|деревья|"
    "графы|базы данных|запросы|индексы|транзакции|сети|сокеты|"
    "протоколы|безопасность|шифрование|компилятор|отладка|"
    "оптимизация|интерфейс|окна|сообщения|реестр|драйверы|"
    "файлы|C++|Delphi|WinAPI|COM|SQL|HTML|для начинающих|на практике|и|в|с|без";

class TitleMaker {
public:
  explicit TitleMaker(std::mt19937& random) : random_(random) {
    for (std::size_t start = 0; start < kWords.size();) {
      // The last word has no bar after it: find gives npos, min cuts that to the list's size, and
      // the next start lies past the end.
      const std::size_t bar = std::min(kWords.find('|', start), kWords.size());
      words_.push_back(text::win(kWords.substr(start, bar - start)));
      start = bar + 1;
    }
  }

  // Words until the title is between `shortest` and `longest` bytes; the
  // one-letter words always fit, so `shortest` must stay two below `longest`.
  std::string make(std::size_t shortest, std::size_t longest) {
    std::uniform_int_distribution<std::size_t> pick(0, words_.size() - 1);
    std::string title;
    while (title.size() < shortest) {
      const std::string& word = words_[pick(random_)];
      // The 1 is for the space and is counted for the first word too. At 29 bytes with a limit of
      // 60, a word of up to 30 bytes fits; a longer one is dropped and another drawn.
      if (title.size() + 1 + word.size() > longest)
        continue;
      if (!title.empty())
        title += ' ';
      title += word;
    }
    return title;
  }

private:
  std::mt19937& random_;
  std::vector<std::string> words_;
};

std::string fileName(int category, int sub, int article) {
  char name[64];
  // The widths are minimums, so category 123 gives cat123.
  std::snprintf(name, sizeof name, "articles/cat%02d/sub%04d/a%03d.html", category, sub, article);
  return name;
}

void addArticle(TreeList& tree, TreeNode* sub, std::string title, std::string file,
                std::mt19937& random) {
  TreeNode* article = tree.appendChild(sub);
  article->setValue(ColTitle, std::move(title));
  article->setValue(ColFileName, std::move(file));
  // One roll decides both columns: 0 to 4 favourite, 5 to 14 new, 15 to 34 read, the other 65
  // unmarked. Multiples of 3 are also viewed, so a roll of 6 gives a new and viewed article.
  const int roll = std::uniform_int_distribution<int>(0, 99)(random);
  if (roll < 5)
    article->setValue(ColState, std::string(kMarkFavorite));
  else if (roll < 15)
    article->setValue(ColState, std::string(kMarkNew));
  else if (roll < 35)
    article->setValue(ColState, std::string(kMarkRead));
  if (roll % 3 == 0)
    article->setValue(ColLook, std::string(kViewed));
}

} // namespace

void BuildSampleTree(TreeList& tree, const TreeShape& shape) {
  // The fixed seed is what repeats the tree from run to run.
  std::mt19937 random(20240611);
  TitleMaker titles(random);
  // Runs on across the categories: with 50 subcategories each, category 2 starts at sub0100.
  int subNumber = 0;
  for (int c = 0; c < shape.categories; ++c) {
    TreeNode* category = tree.appendTop();
    category->setValue(ColTitle, titles.make(12, 30));
    category->setValue(ColCount, std::to_string(shape.subsPerCategory));
    for (int s = 0; s < shape.subsPerCategory; ++s, ++subNumber) {
      TreeNode* sub = tree.appendChild(category);
      sub->setValue(ColTitle, titles.make(15, 40));
      sub->setValue(ColCount, std::to_string(shape.articlesPerSub));
      for (int a = 0; a < shape.articlesPerSub; ++a)
        addArticle(tree, sub, titles.make(30, 60), fileName(c, subNumber, a), random);
    }
  }
}

void AddWordToMostTitles(TreeList& tree, const std::string& word) {
  int article = 0;
  tree.forEachNode([&](TreeNode* node) {
    // The level test comes first, so only articles advance the counter; numbers 0, 10, 20 and so
    // on keep their titles.
    if (node->level() == kArticleLevel && article++ % 10 != 0)
      node->setValue(ColTitle, std::string(node->value(ColTitle)) + ' ' + word);
  });
}

} // namespace ql::bench
