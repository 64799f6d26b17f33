/*
 * Checks what the viewer's navigation commands do to the history, address list, caption, viewed
 * marks and tree selection held in `state`. Most tests call `open`, which queues a location in the
 * scripted browser and then delivers its before-navigate, navigate-complete and document-complete
 * events until the queue is empty. `follow` queues a location without going through
 * `OpenLocation`, as a clicked link does, so `browser.navigations` records only the loads that the
 * commands asked for. A test that needs the events in another order calls the handlers itself.
 */
#include "core/catalogue/tree_select.h"
#include "support/link_archive.h"
#include "viewer_fixture.h"

namespace ql::test {
namespace {

using Strings = std::vector<std::string>;

class NavigationTest : public ViewerFixture {
protected:
  NavigationTest() {
    // The third value, where there is one, is the article's mark: "1", "2" and "3" show up as the
    // icons Favorite, New and Readed, and an entry without it as NonReaded. quicksort.html stands
    // in two subcategories under different titles, and the tests expect the first title in the
    // caption. `article(category, sub, index)` addresses nodes by position, so an entry inserted
    // in the middle shifts the indices used below.
    buildTree(state.tree, {{"Алгоритмы",
                            {{"Сортировка",
                              {{"Быстрая сортировка", "quicksort.html", "1"},
                               {"Сортировка слиянием", "merge_sort.html", "2"}}},
                             {"Поиск",
                              {{"Бинарный поиск", "binary_search.html", "3"},
                               {"Быстрая сортировка (копия)", "quicksort.html"}}}}},
                           {"Сети", {{"Сокеты", {{"Эхо-сервер", "echo_server.html"}}}}}});
    // outside.html exists on disk but has no tree entry, which gives the tests a local page with
    // neither title nor mark. The other four are the files the tree names; a missing one would be
    // refused when opened from the tree.
    for (const char* file : {"quicksort.html", "merge_sort.html", "binary_search.html",
                             "echo_server.html", "outside.html"})
      dir.write(file, "<html></html>");
  }
  // Returns a copy, so a test can keep the entries from before a command and compare them
  // afterwards.
  Strings history() const { return state.viewer.history.entries; }
  Strings addresses() const { return state.viewer.address.items; }
};

TEST_F(NavigationTest, BackTwiceThenANewLinkCutsTheForwardEntries) {
  open(at("quicksort.html"));
  open(at("merge_sort.html"));
  open(at("binary_search.html"));
  GoBack(state, browser);
  settle();
  GoBack(state, browser);
  settle();
  EXPECT_EQ(state.viewer.history.index, 0);
  EXPECT_TRUE(ForwardEnabled(state));
  EXPECT_FALSE(BackEnabled(state));
  EXPECT_EQ(caption(), "Quillora 6 - Быстрая сортировка");

  // The index is 0 here, so the entries for merge_sort.html and binary_search.html are dropped and
  // the link's page becomes entry 1. `follow` does not call `navigate`, so the last recorded
  // navigation stays that of the second GoBack unless a handler loads the page again.
  follow(at("echo_server.html"));
  EXPECT_EQ(history(), (Strings{at("quicksort.html"), at("echo_server.html")}));
  EXPECT_EQ(state.viewer.history.index, 1);
  EXPECT_FALSE(ForwardEnabled(state));
  // Followed from an archive page: straight to the top of the address list.
  EXPECT_EQ(addresses().front(), at("echo_server.html"));
  EXPECT_EQ(browser.navigations.back(), at("quicksort.html")); // loaded once, by the link
}

TEST_F(NavigationTest, OpeningAKnownLocationOnlyMovesTheIndex) {
  for (const char* file : {"quicksort.html", "merge_sort.html", "binary_search.html"})
    open(at(file));
  GoBack(state, browser);
  settle();
  // After GoBack the index is 1, and quicksort.html already sits at 0. The open must therefore
  // move to that entry instead of cutting the list and appending a fourth.
  open(at("quicksort.html"));
  EXPECT_EQ(history(),
            (Strings{at("quicksort.html"), at("merge_sort.html"), at("binary_search.html")}));
  EXPECT_EQ(state.viewer.history.index, 0);
  // The address list runs from the latest page to the oldest. The three opens give binary, merge,
  // quick; GoBack lifts merge to the top and the last open lifts quick above it, leaving quick,
  // merge, binary. It equals the history here only because of this sequence.
  EXPECT_EQ(addresses(),
            (Strings{at("quicksort.html"), at("merge_sort.html"), at("binary_search.html")}));

  // The drop-downs: nearest first, titles as captions, icons of the marks.
  const auto forward = HistoryForwardItems(state);
  ASSERT_EQ(forward.size(), 2u);
  EXPECT_EQ(text::toUtf8(forward[0].caption), "Сортировка слиянием");
  EXPECT_EQ(forward[0].location, at("merge_sort.html"));
  EXPECT_EQ(forward[0].icon, LocationIcon::New);
  EXPECT_EQ(forward[1].icon, LocationIcon::Readed);
  EXPECT_TRUE(HistoryBackItems(state).empty());
}

TEST_F(NavigationTest, LetterCaseMakesNoSecondEntryAndNoEndlessReload) {
  open(at("quicksort.html"));
  std::string upper = at("quicksort.html");
  // "quicksort.html" has 14 characters, so the replacement starts at the file name and changes
  // just its first five letters.
  upper.replace(upper.size() - 14, 5, "QUICK");
  open(upper);
  EXPECT_EQ(history(), (Strings{at("quicksort.html")}));
  EXPECT_EQ(addresses(), (Strings{at("quicksort.html")}));
  EXPECT_EQ(caption(), "Quillora 6 - Быстрая сортировка");
  // One navigation for each `open`. If a handler took the two spellings for different pages and
  // loaded again, this count would grow, and a loop would run into the limit of 20 rounds in
  // `settle`.
  EXPECT_EQ(browser.navigations.size(), 2u);
}

TEST_F(NavigationTest, ALinkFromAWebPageIsOpenedOnceMoreThroughTheAddressBox) {
  open(at("quicksort.html"));
  open("http://quillora.example.org/");
  EXPECT_EQ(caption(), "Quillora 6");
  // Here the shown page is a web page, and the handlers are expected to call `navigate` for the
  // link themselves. That queues a second round of events for the same address, which `settle`
  // delivers too; the history still ends with 3 entries, so the extra round adds none.
  follow("http://quillora.example.org/news.html");
  // First the top entry became current again, then the page was reopened.
  EXPECT_EQ(browser.navigations.back(), "http://quillora.example.org/news.html");
  EXPECT_EQ(addresses(), (Strings{"http://quillora.example.org/news.html",
                                  "http://quillora.example.org/", at("quicksort.html")}));
  EXPECT_EQ(history().size(), 3u);
  EXPECT_EQ(state.viewer.address.text, "http://quillora.example.org/news.html");
}

TEST_F(NavigationTest, APageEndingAfterTheReaderAskedForAnotherIsNotOpenedAgain) {
  open(at("quicksort.html"));
  OpenLocation(state, browser, at("merge_sort.html"));
  // Delivers only the first event of merge_sort.html by hand, since `settle` would finish that
  // page before binary_search.html could be asked for. The front of the queue must be read before
  // the pop, which destroys that string.
  BeforeNavigate(state, browser.pending.front());
  browser.pending.pop_front();
  // Its end comes after the next command, before the engine starts that one.
  OpenLocation(state, browser, at("binary_search.html"));
  NavigateComplete(state, browser, note, at("merge_sort.html"));
  settle();
  // Three navigations show that the late end of merge_sort.html did not queue it again. A reload
  // would be a fourth and could put the older page over the one requested last.
  EXPECT_EQ(browser.navigations,
            (Strings{at("quicksort.html"), at("merge_sort.html"), at("binary_search.html")}));
  EXPECT_EQ(state.viewer.currentUrl, at("binary_search.html"));
  EXPECT_EQ(state.viewer.address.text, at("binary_search.html"));
  EXPECT_EQ(caption(), "Quillora 6 - Бинарный поиск");
}

TEST_F(NavigationTest, MailLinksChangeNothing) {
  open(at("quicksort.html"));
  const auto entries = history();
  const auto list = addresses();
  BeforeNavigate(state, "mailto:quillora@example.org");
  EXPECT_EQ(history(), entries);
  EXPECT_EQ(addresses(), list);
  EXPECT_EQ(state.viewer.address.text, at("quicksort.html"));
}

TEST_F(NavigationTest, Captions) {
  state.viewer.tempPageTitle = text::win("Подсвеченная копия");
  state.viewer.pageTitleByFile = [](std::string_view name) {
    return name == "_all_articles_.html" ? text::win("Все статьи") : std::string();
  };
  dir.write("_all_articles_.html", "");
  dir.write(kTempPageName, "");
  // The two web addresses end in file names that have a title in the archive, yet expect the bare
  // caption: a title belongs to the local page, not to any address with the same file name.
  const struct {
    std::string location;
    const char* caption;
  } cases[] = {
      {"about:blank", "Quillora 6"},
      {"http://quillora.example.org/base/quicksort.html", "Quillora 6"},
      {"www.example.org/_all_articles_.html", "Quillora 6"},
      {at("outside.html"), "Quillora 6"},
      {at("binary_search.html"), "Quillora 6 - Бинарный поиск"},
      {at("_all_articles_.html"), "Quillora 6 - Все статьи"},
      {TempPageLocation(dir.path()), "Quillora 6 - Подсвеченная копия"},
  };
  for (const auto& c : cases) {
    open(c.location);
    EXPECT_EQ(caption(), c.caption) << c.location;
  }
  // With an empty tree only the generated pages keep their titles.
  ClearTreeList(state.tree);
  open(at("_all_articles_.html"));
  EXPECT_EQ(caption(), "Quillora 6 - Все статьи");
}

TEST_F(NavigationTest, AnArticleInTwoSubcategoriesIsViewedInBoth) {
  open(at("quicksort.html"));
  // Both entries of quicksort.html are marked as viewed, but only the first is selected, and only
  // the branch leading to it is expanded.
  EXPECT_EQ(article(0, 0, 0)->value(ColLook), "yes");
  EXPECT_EQ(article(0, 1, 1)->value(ColLook), "yes");
  EXPECT_EQ(article(0, 0, 1)->value(ColLook), "");
  ASSERT_EQ(state.tree.selectedCount(), 1);
  EXPECT_EQ(state.tree.selected(0), article(0, 0, 0));
  EXPECT_TRUE(state.tree.top(0)->expanded());
  EXPECT_TRUE(state.tree.top(0)->child(0)->expanded());
  EXPECT_FALSE(state.tree.top(0)->child(1)->expanded());
}

TEST_F(NavigationTest, PagesWithTitlesSelectInBothListsOthersLeaveSelections) {
  // This node has the title and file name of the echo server article. The opened page _net_.html
  // shares only the title with it, so the selection in both lists has to come from the title and
  // not from the file.
  TreeNode* found = state.found.appendTop();
  found->setValue(ColTitle, text::win("Эхо-сервер"));
  found->setValue(ColFileName, "echo_server.html");
  state.viewer.pageTitleByFile = [](std::string_view name) {
    return name == "_net_.html" ? text::win("Эхо-сервер") : std::string();
  };
  dir.write("_net_.html", "");
  open(at("_net_.html"));
  ASSERT_EQ(state.tree.selectedCount(), 1);
  EXPECT_EQ(state.tree.selected(0), article(1, 0, 0));
  EXPECT_EQ(article(1, 0, 0)->value(ColLook), "yes");
  ASSERT_EQ(state.found.selectedCount(), 1);
  EXPECT_EQ(found->value(ColLook), "yes");

  open(at("outside.html"));
  EXPECT_EQ(state.tree.selected(0), article(1, 0, 0));
  open("about:blank");
  EXPECT_EQ(state.tree.selectedCount(), 1);
}

TEST_F(NavigationTest, OpeningFromTheTree) {
  state.tree.select(const_cast<TreeNode*>(article(0, 0, 1)));
  EXPECT_TRUE(OpenArticleFromTree(state, ui, browser));
  EXPECT_EQ(browser.navigations.back(), at("merge_sort.html"));

  // `select` adds to the selection, so two articles are now selected and the command refuses
  // without a message. That is also why the later steps clear the selection first.
  state.tree.select(const_cast<TreeNode*>(article(0, 1, 0)));
  EXPECT_FALSE(OpenArticleFromTree(state, ui, browser)); // two selected
  state.tree.clearSelection();
  state.tree.select(state.tree.top(0));
  EXPECT_FALSE(OpenArticleFromTree(state, ui, browser)); // a category
  EXPECT_EQ(browser.navigations.size(), 1u);
  EXPECT_TRUE(ui.messages.empty());

  std::filesystem::remove(dir / "echo_server.html");
  state.tree.clearSelection();
  state.tree.select(const_cast<TreeNode*>(article(1, 0, 0)));
  EXPECT_FALSE(OpenArticleFromTree(state, ui, browser));
  EXPECT_EQ(browser.navigations.size(), 1u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
  EXPECT_EQ(ui.messages[0].helpTopic, 31);
  EXPECT_EQ(ui.messages[0].text,
            "Файл \"" + text::toUtf8(at("echo_server.html")) +
                "\" не существует!\n\r\n\rВНИМАНИЕ!\n\r\n\rЗагрузить все архивы статей можно с "
                "web-сайта этого проекта:\n\rhttp://quillora.example.org\n\r\n\rЕсли не хватает "
                "только этой работы, и Вы уверены, что она была добавлена не Вами, а входила в "
                "стандартную поставку, тогда её можно загрузить по адресу:\n\r"
                "\"http://quillora.example.org/base/echo_server.html\"");
}

TEST_F(NavigationTest, AnArticleLinkedOutOfTheArchiveIsMissing) {
  TempDir outside;
  outside.write("echo.html", "<html>outside</html>");
  std::filesystem::remove(dir / "echo_server.html");
  std::filesystem::create_symlink(outside / "echo.html", dir / "echo_server.html");
  state.tree.select(const_cast<TreeNode*>(article(1, 0, 0)));
  EXPECT_FALSE(OpenArticleFromTree(state, ui, browser));
  EXPECT_TRUE(browser.navigations.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].helpTopic, 31);
  // A link that stays inside opens as the file itself would.
  std::filesystem::remove(dir / "echo_server.html");
  // The relative target is resolved from the link's own folder, so it leads to quicksort.html
  // inside the archive. The article is still selected from above, and the location opened is the
  // link's name, not its target's.
  std::filesystem::create_symlink("quicksort.html", dir / "echo_server.html");
  EXPECT_TRUE(OpenArticleFromTree(state, ui, browser));
  EXPECT_EQ(browser.navigations.back(), at("echo_server.html"));
}

TEST_F(NavigationTest, LocationImages) {
  const struct {
    std::string location;
    LocationIcon icon;
  } cases[] = {
      {"about:blank", LocationIcon::Blank},
      {"http://x.org/", LocationIcon::Web},
      {"res://shdoclc.dll/", LocationIcon::Web},
      {at("quicksort.html"), LocationIcon::Favorite},
      {"  " + at("MERGE_SORT.html") + " ", LocationIcon::New},
      {at("binary_search.html"), LocationIcon::Readed},
      {at("echo_server.html"), LocationIcon::NonReaded},
      {at("outside.html"), LocationIcon::NonReaded},
      {"", LocationIcon::NonReaded},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LocationImage(state, c.location), c.icon) << c.location;
}

TEST_F(NavigationTest, StatusTextAndProgress) {
  StatusTextChange(state, "http://x.org/");
  EXPECT_TRUE(state.viewer.status.webIcon);
  StatusTextChange(state, "  ");
  EXPECT_FALSE(state.viewer.status.webIcon);
  const struct {
    int progress, maximum;
    bool shown;
  } cases[] = {{0, 100, false}, {40, 100, true}, {100, 100, false}, {-1, 100, true}};
  // The bar is hidden at 0 and at the maximum, and the position then returns to 0. A progress of
  // -1 is neither, so it is shown with position -1.
  for (const auto& c : cases) {
    ProgressChange(state, c.progress, c.maximum);
    EXPECT_EQ(state.viewer.status.progressShown, c.shown) << c.progress;
    EXPECT_EQ(state.viewer.status.position, c.shown ? c.progress : 0);
  }
}

TEST_F(NavigationTest, RefreshStopBlankAndTheBodyBorder) {
  open(at("quicksort.html"));
  EXPECT_EQ(browser.bodyBorder, "none");
  // `refresh` of the scripted browser only counts and queues no events, so the selection that
  // returns after this must be restored by RefreshPage itself.
  state.tree.clearSelection();
  RefreshPage(state, browser);
  EXPECT_EQ(browser.refreshes, 1);
  EXPECT_EQ(state.tree.selectedCount(), 1);
  OpenBlankPage(state, browser);
  settle();
  EXPECT_EQ(caption(), "Quillora 6");
  EXPECT_EQ(addresses().front(), "about:blank");
}

} // namespace
} // namespace ql::test
