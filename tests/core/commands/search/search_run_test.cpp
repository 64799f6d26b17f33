/*
 * Tests the article search end to end: a small tree and its files on disk are set up, a search
 * dialog is opened on them, and the tests check what ends up in the result list, the progress log,
 * the messages and the dialog itself. A test sets the text through type(), adjusts modes and
 * options, calls RunSearch and reads state.found. The dialog and the state live through the whole
 * test, so a second run starts from the options and results of the first. The later tests compare
 * runs on several threads with one thread or with a plain model of the search.
 */
#include "core/commands/search/search_run.h"
#include "core/text/cp1251.h"
#include "support/archive_fixture.h"
#include "support/fixed_width_measure.h"

#include <gtest/gtest.h>
#include <tuple>

namespace ql::search {
namespace {

using text::toUtf8;
using text::win;

// Esc after a number of processed events.
class CancellingUi : public test::ScriptedUi {
public:
  explicit CancellingUi(int after) : after_(after) {}
  // The request stays on once the count is reached. RunSearch processes an event before it judges
  // an article, so with 3 the request shows up at the third article, when two have been judged.
  bool cancelRequested() override { return eventsProcessed >= after_; }

private:
  int after_;
};

class SearchRunTest : public test::ArchiveFixture {
protected:
  // Six articles in two categories, with differing marks so that the mark filter can be tested.
  // The files hold cp1251 text with CRLF line ends. OpenSearchDialog comes last because it fills
  // the category list from the finished tree; a test that rebuilds the tree has to open the dialog
  // again.
  SearchRunTest() {
    test::buildTree(
        state.tree,
        {{"Базы данных",
          {{"SQL",
            {{"Индексы базы данных", "idx.html", "1"},
             {"Запросы к базам", "q.html"},
             {"Соединения таблиц", "join.html", "3"}}}}},
         {"Сети",
          {{"Сокеты",
            {{"Сокеты и базы", "sock.html", "2"}, {"Странная метка базы", "odd.html", "x"}}},
           {"DNS", {{"Имена узлов", "dns.html"}}}}}});
    dir.write("idx.html", win("Индекс ускоряет выборку из таблицы\r\n"));
    dir.write("q.html", win("SELECT из базы данных\r\nданных много\r\n"));
    dir.write("join.html", win("JOIN двух таблиц базы\r\nданных\r\n"));
    dir.write("sock.html", win("Сокет передаёт байты\r\n"));
    dir.write("odd.html", win("базы данных\r\n"));
    dir.write("dns.html", win("Имя узла и базы данных DNS\r\n"));
    OpenSearchDialog(state, dialog);
  }

  // Stands for typing into the phrase box. The literals are UTF-8 while the dialog keeps cp1251,
  // and SearchTextChanged has to follow the assignment because it works out from the new text
  // whether the word modes are available.
  void type(const std::string& text) {
    dialog.text = win(text);
    SearchTextChanged(dialog);
  }

  std::vector<std::string> found() const { return test::titlesOf(state.found, nullptr); }

  SearchDialog dialog;
  test::FixedWidthMeasure measure;
};

TEST_F(SearchRunTest, InitialStateOfTheDialog) {
  EXPECT_EQ(dialog.checkedMode, SearchMode::ExactPhrase);
  EXPECT_FALSE(dialog.wordModesEnabled);
  EXPECT_TRUE(dialog.searchInCaptions);
  EXPECT_FALSE(dialog.wholeWords);
  EXPECT_TRUE(dialog.searchSameWords);
  EXPECT_FALSE(dialog.caseSensitive);
  EXPECT_FALSE(dialog.caseSensitiveEnabled);
  EXPECT_FALSE(dialog.searchInFoundedEnabled);
  EXPECT_EQ(dialog.rememberedMode, SearchMode::AllWords);
  ASSERT_EQ(dialog.cats.size(), 2u);
  EXPECT_EQ(toUtf8(dialog.cats[1].caption), "Сети");
  for (const auto& entry : dialog.states)
    EXPECT_TRUE(entry.checked);
  EXPECT_EQ(toUtf8(dialog.states[3].caption), "Непрочитанных");
}

TEST_F(SearchRunTest, ModeMemoryAndTheCaseOption) {
  type("базы данных");
  EXPECT_TRUE(dialog.wordModesEnabled);
  EXPECT_EQ(dialog.checkedMode, SearchMode::AllWords);
  ModeClicked(dialog, SearchMode::AnyWord);
  // The word "и" is a stop word, which leaves one word to search for, so the word modes go off and
  // the mode falls back to the exact phrase. AnyWord stays remembered and returns at the next text
  // with enough real words.
  type("базы и");
  EXPECT_FALSE(dialog.wordModesEnabled);
  EXPECT_EQ(dialog.checkedMode, SearchMode::ExactPhrase);
  ModeClicked(dialog, SearchMode::AllWords); // disabled: no effect
  type("базы данных сети");
  EXPECT_EQ(dialog.checkedMode, SearchMode::AnyWord);

  // The option may be set while it has no effect: case counts when the search for similar words is
  // off. The setting itself is kept, so turning that search off brings it into force without
  // another click.
  dialog.caseSensitive = true;
  EXPECT_FALSE(EffectiveCaseSensitive(dialog));
  dialog.searchSameWords = false;
  SameWordsClicked(dialog);
  EXPECT_TRUE(EffectiveCaseSensitive(dialog));
  dialog.searchSameWords = true;
  SameWordsClicked(dialog);
  EXPECT_FALSE(EffectiveCaseSensitive(dialog));
}

TEST_F(SearchRunTest, TitlesWithSimilarWordsSortedAndReported) {
  type("базы");
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  // "базы" reduces to "баз"; the article with mark "x" is never searched.
  EXPECT_EQ(found(),
            (std::vector<std::string>{"Запросы к базам", "Индексы базы данных", "Сокеты и базы"}));
  EXPECT_EQ(state.search.foundCountLabel, "Найдено статей: 3");
  EXPECT_EQ(state.search.page, LeftPage::Search);
  EXPECT_FALSE(state.search.highlight.enabled);
  EXPECT_TRUE(dialog.searchInFoundedEnabled);
  EXPECT_TRUE(dialog.enabled);
  EXPECT_TRUE(ui.messages.empty());
  const std::vector<std::string> progress(ui.progressLog.begin(), ui.progressLog.begin() + 6);
  EXPECT_EQ(progress,
            (std::vector<std::string>{"open Поиск статей (Esc - отмена)", "outer 0/2", "outer 1/2",
                                      "inner 0/1", "text 1 из 2 Базы данных", "inner 1/1"}));
  EXPECT_EQ(ui.progressLog.back(), "close");
  EXPECT_EQ(ui.eventsProcessed, 5); // once before each article searched
  EXPECT_EQ(dialog.items, std::vector<std::string>{win("базы")});
}

TEST_F(SearchRunTest, NothingToDoAndNothingFound) {
  // Blank text is refused before the progress window opens, so the log stays empty and the call
  // returns false. A search that runs and finds nothing returns true and reports it with a
  // message.
  type("   ");
  EXPECT_FALSE(RunSearch(state, dialog, ui, measure));
  EXPECT_TRUE(ui.progressLog.empty());
  // This phrase is typed but not run, which is why it is missing from the history checked at the
  // end.
  type("сокет");
  dialog.searchSameWords = false;
  ModeClicked(dialog, SearchMode::ExactPhrase);
  type("ничего такого");
  ModeClicked(dialog, SearchMode::AnyWord);
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Information);
  EXPECT_EQ(ui.messages[0].text, "Не найдено ни одной статьи!");
  EXPECT_EQ(ui.messages[0].helpTopic, 64);
  EXPECT_EQ(state.search.page, LeftPage::Search);
  EXPECT_FALSE(dialog.searchInFoundedEnabled);
  // Only stop words: the word modes are off, so the exact phrase runs.
  type("и в");
  EXPECT_EQ(dialog.checkedMode, SearchMode::ExactPhrase);
  EXPECT_TRUE(RunSearch(state, dialog, ui, measure));
  CloseSearchDialog(state, dialog);
  EXPECT_EQ(state.search.phraseHistory,
            (std::vector<std::string>{win("и в"), win("ничего такого")}));
}

TEST_F(SearchRunTest, FullTextPhraseAndWordsWithHighlightState) {
  dialog.searchInCaptions = false;
  type("базы данных");
  ModeClicked(dialog, SearchMode::ExactPhrase);
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  // Reduced as one word to "базы д"; a phrase across two lines is missed.
  EXPECT_EQ(found(), (std::vector<std::string>{"Запросы к базам", "Имена узлов"}));
  EXPECT_TRUE(state.search.highlight.enabled);
  EXPECT_EQ(state.search.highlight.words, std::vector<std::string>{win("базы д")});

  // Taken word by word, the text reduces to "баз" and "да". The two may stand on different lines,
  // so join.html is found now, with "базы" at the end of one line and "данных" on the next.
  ModeClicked(dialog, SearchMode::AllWords);
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  EXPECT_EQ(found(),
            (std::vector<std::string>{"Запросы к базам", "Имена узлов", "Соединения таблиц"}));
  EXPECT_EQ(state.search.highlight.words, (std::vector<std::string>{win("баз"), win("да")}));
}

TEST_F(SearchRunTest, MarksAndCategoriesOfTheSecondPage) {
  // Reduced, "сокеты" would become "к" (the prefix "со" goes); search as is.
  dialog.searchSameWords = false;
  type("сокеты");
  dialog.states[1].checked = false; // new
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  EXPECT_TRUE(found().empty());

  dialog.states[1].checked = true;
  dialog.searchSameWords = true;
  type("базы");
  dialog.cats[0].checked = false;
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  EXPECT_EQ(found(), std::vector<std::string>{"Сокеты и базы"});

  // A category whose title is not in the list counts as unchecked.
  dialog.cats[0].checked = true;
  dialog.cats[1].caption = win("Другое");
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  EXPECT_EQ(found(), (std::vector<std::string>{"Запросы к базам", "Индексы базы данных"}));
}

TEST_F(SearchRunTest, SearchInFoundNarrowsAndIgnoresTheSecondPage) {
  type("базы");
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  ASSERT_EQ(found().size(), 3u);
  dialog.searchInFounded = true;
  dialog.cats[1].checked = false;
  // The second search looks into the texts of the three articles found before. Of these, idx.html
  // alone contains "таблицы"; join.html, which also writes about tables, was not among them and is
  // not considered.
  dialog.searchInCaptions = false;
  type("таблицы");
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  EXPECT_EQ(found(), std::vector<std::string>{"Индексы базы данных"});
  // The previous results are copied into the dialog because the new run refills state.found. The
  // count of three in the log shows that sock.html was walked too, although its category is
  // unchecked.
  EXPECT_EQ(dialog.foundCopy.topCount(), 3);
  EXPECT_NE(std::find(ui.progressLog.begin(), ui.progressLog.end(), "outer 3/3"),
            ui.progressLog.end());

  type("нигде");
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  EXPECT_FALSE(dialog.searchInFoundedEnabled);
  EXPECT_FALSE(dialog.searchInFounded);
}

// The progress window's label shows each previous result fitted to its
// width: 14 characters of 6 pixels here.
TEST_F(SearchRunTest, SearchInFoundFitsTitlesToTheProgressLabel) {
  type("базы");
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  ASSERT_EQ(found().size(), 3u);
  dialog.searchInFounded = true;
  // The dots are not part of the fit. "Запросы к базам" goes from 15 characters to 12, "Индексы
  // базы данных" from 19 to 16 and then 13; the dots then make 15 and 16 characters, more than the
  // 14 that the label was measured for.
  measure.width = 6 * 14;
  ui.progressLog.clear();
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  std::vector<std::string> texts;
  for (const auto& line : ui.progressLog)
    if (line.starts_with("text "))
      texts.push_back(line);
  // "Сокеты и базы" (13) fits and stays whole; the longer two lose three
  // characters at a time and get dots.
  EXPECT_EQ(texts,
            (std::vector<std::string>{"text 1 из 3 Запросы к ба...", "text 2 из 3 Индексы базы ...",
                                      "text 3 из 3 Сокеты и базы"}));
}

// A window that would not show the label now is not given one: fitting a
// title measures it, before each of many previous results.
TEST_F(SearchRunTest, SearchInFoundFitsNoTitleTheWindowWouldNotShow) {
  type("базы");
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  dialog.searchInFounded = true;
  ui.textsWanted = false;
  ui.progressLog.clear();
  measure.measured = 0;
  type("данных");
  ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
  EXPECT_EQ(found(), std::vector<std::string>{"Индексы базы данных"});
  EXPECT_EQ(measure.measured, 0);
  EXPECT_EQ(std::count_if(ui.progressLog.begin(), ui.progressLog.end(),
                          [](const std::string& line) { return line.starts_with("text "); }),
            0);
  EXPECT_EQ(ui.eventsProcessed, 5 + 3); // the first run's articles, then each result
}

TEST_F(SearchRunTest, EscKeepsWhatWasFound) {
  for (const unsigned threads : {1u, 4u}) {
    // A new ui for each round, because its event count has to start at zero for Esc to come at the
    // third article again.
    CancellingUi cancelling(3);
    type("базы");
    dialog.searchInCaptions = false;
    ASSERT_TRUE(RunSearch(state, dialog, cancelling, measure, threads));
    // Two articles were judged before Esc was seen at the third.
    EXPECT_EQ(found(), std::vector<std::string>{"Запросы к базам"}) << threads;
    EXPECT_EQ(cancelling.progressLog.back(), "close");
    EXPECT_TRUE(dialog.enabled);
  }
}

TEST_F(SearchRunTest, ThreadsDoNotChangeTheResults) {
  TreeList big;
  std::vector<test::ArticleSpec> articles;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "p" + std::to_string(i) + ".html";
    // Every seventh file is left out, to cover articles whose page is not on disk. Of the 100
    // articles with the phrase on one line (i % 3 == 1), 14 fall on a left-out number (10, 31, up
    // to 283), which gives the 86 results expected below.
    if (i % 7 != 3)
      dir.write(name, win(i % 3 == 0 ? "база\r\nданных" : (i % 3 == 1 ? "базы данных" : "сеть")));
    // Fifty titles for 300 articles, so a title is shared by six. The title sort has ties then,
    // and the file names collected below show whether threads change the order among them.
    articles.emplace_back("Статья " + std::to_string(i % 50), name);
  }
  state.tree.clear();
  test::buildTree(state.tree, {{"Всё", {{"Подряд", articles}}}});
  // The dialog was filled from the old tree; without opening it again the new category would be
  // missing from its list and count as unchecked.
  OpenSearchDialog(state, dialog);
  dialog.searchInCaptions = false;
  type("базы данных");
  ModeClicked(dialog, SearchMode::ExactPhrase);
  std::vector<std::vector<std::string>> runs;
  for (const unsigned threads : {1u, 2u, 8u}) {
    ASSERT_TRUE(RunSearch(state, dialog, ui, measure, threads));
    std::vector<std::string> files;
    for (int i = 0; i < state.found.topCount(); ++i)
      files.emplace_back(state.found.top(i)->value(ColFileName));
    runs.push_back(files);
  }
  EXPECT_EQ(runs[0].size(), 86u);
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[0], runs[2]);
}

// A result shares its article's values: a change of either afterwards,
// even one of the same length that could be written in place, leaves the
// other as it was. The same with the result list in order and without.
TEST_F(SearchRunTest, ResultsAndArticlesChangeApart) {
  TreeNode* article = state.tree.top(1)->child(0)->child(0);
  ASSERT_EQ(toUtf8(article->value(ColTitle)), "Сокеты и базы");
  // Found by its title, or by its text: the two ways mark the article
  // shared at different steps.
  const struct {
    const char* word;
    bool titles;
  } searches[] = {{"базы", true}, {"байты", false}};
  for (const auto& search : searches)
    for (const SortDirection direction : {SortDirection::Up, SortDirection::None}) {
      SCOPED_TRACE(search.word);
      state.found.setSortDirection(ColTitle, direction);
      OpenSearchDialog(state, dialog);
      type(search.word);
      dialog.searchInCaptions = search.titles;
      dialog.searchSameWords = false;
      ASSERT_TRUE(RunSearch(state, dialog, ui, measure));
      // Looked up anew in each round, since the run rebuilds the result list.
      TreeNode* result = nullptr;
      for (int i = 0; i < state.found.topCount(); ++i)
        if (state.found.top(i)->value(ColFileName) == "sock.html")
          result = state.found.top(i);
      ASSERT_NE(result, nullptr);

      article->setValue(ColTitle, win("Сокеты и БАЗЫ"));
      EXPECT_EQ(toUtf8(result->value(ColTitle)), "Сокеты и базы");
      result->setValue(ColFileName, "sick.html");
      EXPECT_EQ(article->value(ColFileName), "sock.html");
      // Puts the title back, because the next round compares against the old letters.
      article->setValue(ColTitle, win("Сокеты и базы"));
    }
  state.found.setSortDirection(ColTitle, SortDirection::Up);
}

// Big enough that titles are judged, results made and sorted in parts on
// several threads. The model: walk the articles in order, keep those with
// a searched mark whose title holds the word in either case, stop before
// the article where Esc is seen, then sort stably as the list sorts.
TEST_F(SearchRunTest, LargeTitleSearchesMatchAWalkInOrder) {
  const char* marks[] = {"", "1", "2", "3", "x"};
  const char* titles[] = {"Потоки и БАЗЫ", "базы", "Сеть", "Ещё базы данных", "базы"};
  std::vector<test::CategorySpec> categories;
  struct Article {
    std::string title;
    std::string file;
    std::string mark;
  };
  std::vector<Article> inOrder;
  for (int c = 0; c < 3; ++c) {
    test::CategorySpec category{"Раздел " + std::to_string(c), {}};
    for (int s = 0; s < 20; ++s) {
      test::SubSpec sub{"Часть " + std::to_string(s), {}};
      for (int a = 0; a < 700; ++a) {
        // The title depends on n % 5 and the mark on (n / 5) % 5, so 25 articles in a row go
        // through all pairs of the two. One mark in five is "x": of the 42000 articles 33600 are
        // searched, and an Esc at 20000 falls inside the run, at a24994.html in the second
        // category.
        const int n = (c * 20 + s) * 700 + a;
        // The n % 97 repeats titles, so the title sort has ties that must keep tree order.
        Article article{std::string(titles[n % 5]) + " " + std::to_string(n % 97),
                        "a" + std::to_string(n) + ".html", marks[(n / 5) % 5]};
        sub.articles.emplace_back(article.title, article.file, article.mark);
        inOrder.push_back(article);
      }
      category.subs.push_back(sub);
    }
    categories.push_back(category);
  }
  state.tree.clear();
  test::buildTree(state.tree, categories);
  // The result list's order: by title (as it starts), by file name down,
  // or none, the order of the run.
  enum class Order { Titles, FilesDown, None };
  const auto setOrder = [&](Order order) {
    state.found.setSortDirection(ColTitle,
                                 order == Order::Titles ? SortDirection::Up : SortDirection::None);
    state.found.setSortDirection(ColFileName, order == Order::FilesDown ? SortDirection::Down
                                                                        : SortDirection::None);
  };
  for (const auto& [escAt, threads, order] : {std::tuple{0, 1u, Order::Titles},
                                              {0, 4u, Order::Titles},
                                              {20000, 1u, Order::Titles},
                                              {20000, 4u, Order::Titles},
                                              {0, 4u, Order::FilesDown},
                                              {20000, 4u, Order::None}}) {
    {
      setOrder(order);
      OpenSearchDialog(state, dialog);
      type("базы");
      dialog.searchInCaptions = true;
      dialog.searchSameWords = false;
      CancellingUi cancelling(escAt == 0 ? INT32_MAX : escAt);
      ASSERT_TRUE(RunSearch(state, dialog, cancelling, measure, threads));

      // The pointers stay valid because inOrder no longer grows.
      std::vector<const Article*> expected;
      int lookedAt = 0;
      for (const Article& article : inOrder) {
        if (article.mark == "x")
          continue;
        // Counts from 1 and stops before the article is judged; an escAt of 0 is not reached, so
        // that round walks to the end.
        if (++lookedAt == escAt)
          break;
        // The word is looked for in two spellings because the model does not fold case; the titles
        // use no others.
        if (article.title.find("базы") != std::string::npos ||
            article.title.find("БАЗЫ") != std::string::npos)
          expected.push_back(&article);
      }
      if (order == Order::Titles)
        std::stable_sort(expected.begin(), expected.end(), [](const Article* a, const Article* b) {
          // Compares the cp1251 bytes, the form in which the list holds its titles.
          return win(a->title) < win(b->title);
        });
      // File names differ from each other, so this order has no ties. They compare as text: going
      // down, a9.html comes before a10.html.
      if (order == Order::FilesDown)
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Article* a, const Article* b) { return a->file > b->file; });
      ASSERT_EQ(state.found.topCount(), static_cast<int>(expected.size()))
          << "Esc at " << escAt << ", threads " << threads;
      for (int i = 0; i < state.found.topCount(); ++i) {
        const TreeNode& copy = *state.found.top(i);
        ASSERT_EQ(copy.value(ColFileName), expected[static_cast<std::size_t>(i)]->file) << i;
        ASSERT_EQ(copy.value(ColState), expected[static_cast<std::size_t>(i)]->mark) << i;
        // Each copy shows its mark's icon, as one appended alone does.
        const int icon = copy.value(ColState) == "1"   ? 8
                         : copy.value(ColState) == "2" ? 6
                         : copy.value(ColState) == "3" ? 10
                                                       : 4;
        ASSERT_EQ(copy.imageIndex, icon) << i;
      }
      EXPECT_EQ(state.search.foundCountLabel, "Найдено статей: " + std::to_string(expected.size()));
    }
  }
  setOrder(Order::Titles);
}

} // namespace
} // namespace ql::search
