/*
 * Keeps the help pages in step with the program by reading both from the source tree. One test
 * collects the topic numbers in the sources with regular expressions and looks for the matching
 * anchor in the page that `HelpLocation` gives. The other gathers the anchors and links of the
 * help folder and checks that each link, and each entry of the topic table, leads to an existing
 * anchor.
 */
#include "core/desktop/help_topics.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace ql::desktop {
namespace {

namespace fs = std::filesystem;

// The build supplies this path, so the source tree must still be there when the tests run.
const fs::path kSource = QUILLORA_SOURCE_DIR;

// A file that cannot be opened gives an empty string, so a missing page shows up as a missing
// anchor.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every help topic the program's sources name: the last argument of a
// message box, a button's helpTopic, a message table's number, a topic
// constant.
std::map<int, std::string> topicsInSources() {
  // The first group of every pattern must be the number, as the loop below reads only that:
  // "MessageButtons::OkCancel, 57)" gives 57. A new way of writing a topic in the sources needs
  // its own pattern here, or its topics go unchecked.
  const std::regex patterns[] = {
      std::regex(R"(MessageButtons::Ok(?:Cancel)?,\s*(\d+)\s*\))"),
      std::regex(R"("helpTopic",\s*(\d+))"),
      std::regex(R"(helpTopic\s*=\s*(\d+))"),
      std::regex(R"(Topic\w*\s*=\s*(\d+)\s*;)"),
      std::regex(R"(EditMessage\s+\w+\s*\{[^}]*,\s*(\d+)\s*\})"),
      std::regex(R"(helpButton\((\d+),)"),
  };
  std::map<int, std::string> topics;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
    const auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h")
      continue;
    const std::string text = readText(entry.path());
    // `emplace` keeps the first file found for a topic; the name serves only the failure message.
    for (const std::regex& pattern : patterns)
      for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
           it != std::sregex_iterator(); ++it)
        topics.emplace(std::stoi((*it)[1]), entry.path().filename().string());
  }
  topics.erase(0);
  return topics;
}

TEST(HelpPages, EveryTopicOfTheSourcesHasItsAnchor) {
  const auto topics = topicsInSources();
  // The scan finds the topics of the messages and dialogs at all.
  for (const int known : {6, 8, 12, 19, 21, 37, 38, 64})
    EXPECT_TRUE(topics.contains(known)) << "topic " << known;
  for (const auto& [topic, file] : topics) {
    const auto location = HelpLocation(topic);
    ASSERT_TRUE(location) << "topic " << topic << " of " << file << " has no help page";
    const std::string page = location->substr(0, location->find('#'));
    // The closing quote is part of the search, so topic 6 is not satisfied by the anchor of topic
    // 64.
    EXPECT_NE(readText(kSource / "help" / page).find("id=\"t" + std::to_string(topic) + "\""),
              std::string::npos)
        << *location;
  }
}

TEST(HelpPages, EveryLinkResolves) {
  // The quote after the last group is written with a backslash because a bare one would follow the
  // parenthesis and end the raw string.
  const std::regex link(R"((?:href|src)="([^"]*)\")");
  const std::regex anchor(R"(id="([^"]+)\")");
  std::map<std::string, std::set<std::string>> anchors;
  std::vector<std::pair<std::string, std::string>> links;
  for (const auto& entry : fs::directory_iterator(kSource / "help")) {
    const std::string name = entry.path().filename().string();
    const std::string text = readText(entry.path());
    // Creates the entry even for a file without anchors, since the keys also serve as the list of
    // files that links may name.
    anchors[name];
    for (auto it = std::sregex_iterator(text.begin(), text.end(), anchor);
         it != std::sregex_iterator(); ++it)
      anchors[name].insert((*it)[1]);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
         it != std::sregex_iterator(); ++it)
      links.emplace_back(name, (*it)[1]);
  }
  ASSERT_TRUE(anchors.contains(kHelpContents));
  EXPECT_GT(links.size(), 60u);
  // Runs after all files are read, because a link may point to a page that comes later in the
  // folder.
  for (const auto& [from, target] : links) {
    const std::string file = target.substr(0, target.find('#'));
    const std::string fragment =
        target.find('#') == std::string::npos ? "" : target.substr(target.find('#') + 1);
    // A link such as "#t6" names no file and means the page it stands on.
    const std::string page = file.empty() ? from : file;
    ASSERT_TRUE(anchors.contains(page)) << from << " links to " << target;
    if (!fragment.empty()) {
      EXPECT_TRUE(anchors[page].contains(fragment)) << from << " links to " << target;
    }
  }
  for (const HelpTopic& topic : HelpTopics()) {
    // An unknown page gets an empty set from the map here and so fails the check.
    EXPECT_TRUE(anchors[topic.page].contains("t" + std::to_string(topic.topic))) << topic.topic;
  }
}

} // namespace
} // namespace ql::desktop
