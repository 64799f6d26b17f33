/*
 * Checks the commands that fill the list of found articles by mark, note or viewed flag, the
 * random pick, and the switching between the two left pages. The fixture tree gives each filter
 * something to find and something to pass over, and the filters leave their hits in title order in
 * the shared state. The last test takes the sorting apart: it compares adding a whole sorted run
 * of hits with placing them one at a time.
 */
#include "core/catalogue/tree_ops.h"
#include "core/commands/search/filters.h"
#include "core/commands/search/results.h"
#include "core/text/cp1251.h"
#include "support/archive_fixture.h"

#include <gtest/gtest.h>
#include <random>

namespace ql::search {
namespace {

using text::win;

// Makes the pick predictable by choosing the last index, so a count of 6 gives 5. It needs a count
// of at least 1, as 0 would give -1.
class FixedRandom : public RandomSource {
public:
  void reseedFromClock() override { ++reseeds; }
  int pick(int count) override {
    lastCount = count;
    return count - 1;
  }
  int reseeds = 0;
  int lastCount = 0;
};

class FiltersTest : public test::ArchiveFixture {
protected:
  FiltersTest() {
    test::buildTree(state.tree, {{"К",
                                  {{"П1",
                                    {{"Избранная", "fav.html", "1"},
                                     {"Новая", "new.html", "2"},
                                     {"Прочитанная", "read.html", "3"},
                                     {"Без метки", "none.html"},
                                     {"Чужая метка", "odd.html", "7"}}},
                                   {"П2", {{"Ещё раз избранная", "fav.html", "1"}}}}}});
    state.tree.top(0)->child(0)->child(1)->setValue(ColLook, "yes");
    // Any text here differs from no text: this article is found by neither viewed filter, since
    // one wants "yes" and the other an empty column.
    state.tree.top(0)->child(0)->child(2)->setValue(ColLook, "no");
    dir.write("notes/new.txt", "note");
    // This makes odd.txt a folder, so a check for mere existence would wrongly give odd.html a
    // note.
    dir.write("notes/odd.txt/inner", "a folder is no note");
  }
  std::vector<std::string> found() const { return test::titlesOf(state.found, nullptr); }
};

TEST_F(FiltersTest, MarksNotesAndViewedFlags) {
  struct Case {
    std::function<void()> run;
    std::vector<std::string> titles;
  };
  // Mark 0 stands for an empty column, so the article marked 7 is not in that list and shows up
  // only where marks are not asked about. The file fav.html hangs in the tree twice and is found
  // twice, once under each title.
  const Case cases[] = {
      {[&] { ShowArticlesByMark(state, ui, 1); }, {"Ещё раз избранная", "Избранная"}},
      {[&] { ShowArticlesByMark(state, ui, 2); }, {"Новая"}},
      {[&] { ShowArticlesByMark(state, ui, 3); }, {"Прочитанная"}},
      {[&] { ShowArticlesByMark(state, ui, 0); }, {"Без метки"}},
      {[&] { Pointer(state, ui); },
       {"Без метки", "Ещё раз избранная", "Избранная", "Новая", "Прочитанная", "Чужая метка"}},
      {[&] { ShowArticlesByNote(state, ui, true); }, {"Новая"}},
      {[&] { ShowArticlesByNote(state, ui, false); },
       {"Без метки", "Ещё раз избранная", "Избранная", "Прочитанная", "Чужая метка"}},
      {[&] { ShowArticlesByViewed(state, ui, true); }, {"Новая"}},
      {[&] { ShowArticlesByViewed(state, ui, false); },
       {"Без метки", "Ещё раз избранная", "Избранная", "Чужая метка"}},
  };
  for (const auto& c : cases) {
    // Set again before each case, otherwise a command that failed to switch the page or the
    // highlight would pass on what the previous one left.
    state.search.highlight.enabled = true;
    state.search.page = LeftPage::Menu;
    c.run();
    std::vector<std::string> expected;
    for (const auto& t : c.titles)
      expected.push_back(t);
    EXPECT_EQ(found(), expected);
    EXPECT_FALSE(state.search.highlight.enabled);
    EXPECT_EQ(state.search.page, LeftPage::Search);
    EXPECT_EQ(state.search.foundCountLabel, "Найдено статей: " + std::to_string(expected.size()));
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FiltersTest, EmptyListAndEsc) {
  // Turns the only article marked 2 into a favourite, so the filter below finds nothing.
  state.tree.top(0)->child(0)->child(1)->setValue(ColState, "1");
  ShowArticlesByMark(state, ui, 2);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].helpTopic, 64);
  EXPECT_EQ(state.search.page, LeftPage::Search);

  ui.cancel = true;
  Pointer(state, ui);
  // A cancelled search must leave no partial list behind and must still close its progress window.
  EXPECT_TRUE(state.found.empty());
  EXPECT_EQ(ui.progressLog.back(), "close");
}

TEST_F(FiltersTest, RandomArticleKeepsThePageAndListsAll) {
  FixedRandom random;
  state.search.page = LeftPage::Menu;
  const auto location = RandArticle(state, ui, random);
  ASSERT_TRUE(location);
  EXPECT_EQ(random.reseeds, 1);
  EXPECT_EQ(random.lastCount, 6);
  EXPECT_EQ(*location, dir / "odd.html"); // last in title order
  EXPECT_EQ(state.found.topCount(), 6);
  EXPECT_EQ(state.search.page, LeftPage::Menu);

  state.tree.clear();
  EXPECT_FALSE(RandArticle(state, ui, random));
  EXPECT_FALSE(FiltersEnabled(state));
}

TEST_F(FiltersTest, PageSwitchingAndTheHiddenPanel) {
  EXPECT_TRUE(ShowFoundedArticlesEnabled(state));
  EXPECT_FALSE(TreeListEnabled(state));
  ShowFoundedArticles(state);
  EXPECT_FALSE(ShowFoundedArticlesEnabled(state));
  EXPECT_TRUE(TreeListEnabled(state));
  // A hidden panel shows neither page, so both commands become available whichever page was last
  // open.
  HideMenuPanel(state);
  EXPECT_EQ(state.search.leftPanelWidth, 1);
  EXPECT_TRUE(ShowFoundedArticlesEnabled(state));
  EXPECT_TRUE(TreeListEnabled(state));
  ShowTreeList(state);
  EXPECT_EQ(state.search.leftPanelWidth, 270);
  EXPECT_EQ(state.search.page, LeftPage::Menu);
}

// The former refreshing append: each copy inserted after its equals in the
// list kept sorted, one hit at a time.
void insertOneByOne(const TreeNode& article, ResultList& list) {
  // Searches for the first item greater than the new one, which puts equals in order of arrival.
  // With а, б, б, в and a new б, mid 2 moves low to 3, mid 3 moves high to 3, and the item goes
  // before index 3.
  int low = 0;
  int high = list.topCount();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (CompareNodes(list, article, *list.top(mid)) < 0)
      high = mid;
    else
      low = mid + 1;
  }
  TreeNode* item = AppendResult(article, list);
  // The count now includes the item just added at the end. If low equals the old count, the item
  // is already in its place and there is nothing to move before.
  if (low < list.topCount() - 1)
    list.moveNode(item, list.top(low), MoveMode::Before);
}

// Titles repeat in the test below, so order can only be told by file names, which are running
// numbers there.
std::vector<std::string> fileNames(const ResultList& list) {
  std::vector<std::string> names;
  for (int k = 0; k < list.topCount(); ++k)
    names.emplace_back(list.top(k)->value(ColFileName));
  return names;
}

TEST(AppendResult, RunOrderEqualsInsertingEachHitInOrder) {
  // A fixed seed makes a failing round come out the same on the next run.
  std::mt19937 random(3);
  // Many equal titles, letter case and length apart: ties must keep the
  // order of finding.
  const char* titles[] = {"а", "б", "в", "аб", "Б", "", "а ", "Аб"};
  for (int round = 0; round < 40; ++round) {
    // Round 0 covers the run without hits.
    const int hits = round == 0 ? 0 : static_cast<int>(random() % 300);
    MainState state;
    test::ScriptedUi ui;
    ResultList reference;
    SetupSearchColumns(reference);
    TreeList source;
    ResultList appended;
    std::string label;
    std::vector<const TreeNode*> found;
    for (int i = 0; i < hits; ++i) {
      TreeNode* article = source.appendTop();
      article->setValue(ColTitle, win(titles[random() % std::size(titles)]));
      article->setValue(ColFileName, std::to_string(i));
      found.push_back(article);
      AppendResult(*article, appended, label);
      EXPECT_EQ(label, FoundCountText(i + 1));
      insertOneByOne(*article, reference);
    }
    // The pointers are sorted first and then added as one run, so ties depend on this sort being
    // stable.
    SortLike(state.found, found);
    AppendResults(source, found, state.found);
    FinishResults(state, ui);
    ASSERT_EQ(fileNames(state.found), fileNames(reference)) << "round " << round;
  }
}

} // namespace
} // namespace ql::search
