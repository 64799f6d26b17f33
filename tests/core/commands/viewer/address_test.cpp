/*
 * Checks the viewer's address list and its back and forward history as pages are opened, typed or
 * picked. The tests navigate through the fixture's browser and then compare state.viewer; the list
 * puts the latest address first, while the history keeps the order of visiting.
 */
#include "viewer_fixture.h"

namespace ql::test {
namespace {

using Strings = std::vector<std::string>;

class AddressTest : public ViewerFixture {
protected:
  AddressTest() {
    buildTree(state.tree, {{"Сети", {{"Сокеты", {{"Эхо-сервер", "echo_server.html"}}}}}});
    dir.write("echo_server.html", "");
  }
  Strings addresses() const { return state.viewer.address.items; }
};

TEST_F(AddressTest, MostRecentFirstAndTheFirstLetterCaseStays) {
  open("http://a.org/");
  open("http://b.org/");
  // Equals the first address when case is ignored, so that entry moves to the top in its old
  // spelling and no third one is added.
  open("HTTP://A.ORG/");
  EXPECT_EQ(addresses(), (Strings{"http://a.org/", "http://b.org/"}));
  EXPECT_EQ(state.viewer.address.current(), 0);
  EXPECT_EQ(state.viewer.address.text, "http://a.org/");
}

TEST_F(AddressTest, ShiftDeleteEmptiesTheListAndTheNextPageStartsANewOne) {
  open("http://a.org/");
  open(at("echo_server.html"));
  ClearAddressList(state);
  EXPECT_TRUE(addresses().empty());
  open("http://b.org/");
  EXPECT_EQ(addresses(), (Strings{"http://b.org/"}));
}

TEST_F(AddressTest, TypingOrPickingAnEntryNavigates) {
  open("http://a.org/");
  open("http://b.org/");
  const auto before = browser.navigations.size();
  // A part of an entry does not navigate; the text has to equal a whole entry, case aside.
  EXPECT_FALSE(AddressTextChanged(state, browser, "http://a.or"));
  EXPECT_EQ(browser.navigations.size(), before);
  EXPECT_TRUE(AddressTextChanged(state, browser, "http://A.org/"));
  settle();
  EXPECT_EQ(addresses(), (Strings{"http://a.org/", "http://b.org/"}));
  // The first page has index 0 and the second 1, so picking the first moves the index back instead
  // of adding an entry.
  EXPECT_EQ(state.viewer.history.index, 0);
}

TEST_F(AddressTest, TheFirstNavigationOfTheRunStartsTheHistory) {
  EXPECT_FALSE(BackEnabled(state));
  EXPECT_FALSE(ForwardEnabled(state));
  open("about:blank");
  EXPECT_EQ(state.viewer.history.entries, (Strings{"about:blank"}));
  EXPECT_EQ(state.viewer.history.index, 0);
  EXPECT_FALSE(BackEnabled(state));
  open(at("echo_server.html"));
  const auto back = HistoryBackItems(state);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].caption, "about:blank");
  EXPECT_EQ(back[0].icon, LocationIcon::Blank);
  // A blank history entry gives no menu item and is not gone back to.
  state.viewer.history.entries[0] = "  ";
  EXPECT_TRUE(HistoryBackItems(state).empty());
  GoBack(state, browser);
  EXPECT_EQ(browser.navigations.back(), at("echo_server.html"));
}

} // namespace
} // namespace ql::test
