/*
 * Checks two parts of publishing: collecting the images and archives an article page links to, and
 * reading the list of names already published. Link collection works on lines in memory, and the
 * baseline tests read real files. Bad links are left out quietly, while a baseline that is missing
 * or too long throws.
 */
#include "core/publish/baseline.h"
#include "core/publish/linked_files.h"
#include "core/publish/workspace.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ql::publish {
namespace {

using Lines = std::vector<std::string>;

// Each result is the page name, "|" and the linked name. In the line with a.gif, c.zip and b.gif,
// the first image and the first archive are taken and b.gif is not. Repeats across lines are kept,
// so the result may hold duplicates.
TEST(CollectLinkedFiles, ExaminesOnlyTheBodyAndTheFirstLinkOfEachKindInALine) {
  struct Case {
    const char* name;
    Lines page;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"outside the markers",
       {"<img src=\"images/head.gif\">", "<!-- begin -->", "<!-- end -->",
        "<img src=\"images/tail.gif\">"},
       {}},
      {"the begin line is examined, the end line is not", {"<!-- begin -->", "<!-- end -->"}, {}},
      {"one of each kind per line, the first of each",
       {"<!-- begin -->",
        "<img src=\"images/a.gif\"><a href=\"archives/c.zip\"><img src=\"images/b.gif\">",
        "<!-- end -->"},
       {"f.html|images/a.gif", "f.html|archives/c.zip"}},
      {"duplicates kept, a second body counts",
       {"<!-- begin -->", "<img src=\"images/a.gif\">", "<!-- end -->",
        "<img src=\"images/x.gif\">", "<!-- begin -->", "<img src=\"images/a.gif\">"},
       {"f.html|images/a.gif", "f.html|images/a.gif"}},
      {"a marker must be the whole line", {" <!-- begin -->", "<img src=\"images/a.gif\">"}, {}},
      {"no closing quote takes the rest of the line",
       {"<!-- begin -->", "<img src=\"images/open.gif"},
       {"f.html|images/open.gif"}},
      {"names leading out of the archive are left out",
       {"<!-- begin -->", "<img src=\"images/../../etc/passwd\">", "<img src=\"images/\">"},
       {}},
  };
  // The result list is new for each case, so links from one page cannot appear in the next
  // comparison.
  for (const Case& c : cases) {
    Lines linked;
    CollectLinkedFilesOfLines(c.page, "f.html", linked);
    EXPECT_EQ(linked, c.expected) << c.name;
  }
}

// The sample mixes CRLF, LF and an empty line and still gives three names. Matching is exact:
// letter case and a trailing blank both count.
TEST(PublishedBaseline, ComparesExactlyAndRefusesMoreThanItsLimit) {
  test::TempDir dir;
  const auto file = dir.write("baseline.txt", "a.html\r\nB.html\n\nsub/c.html\r\n");
  const PublishedBaseline baseline = ReadPublishedBaseline(file);
  EXPECT_EQ(baseline.size(), 3u);
  EXPECT_TRUE(baseline.holds("a.html"));
  EXPECT_TRUE(baseline.holds("sub/c.html"));
  EXPECT_FALSE(baseline.holds("b.html"));
  EXPECT_FALSE(baseline.holds("A.html"));
  EXPECT_FALSE(baseline.holds("a.html "));

  // The limit itself is allowed: a file of exactly kBaselineMaxLines names is read whole, and one
  // more name throws. A missing file throws as well and is not taken for an empty list.
  std::string full;
  for (std::size_t i = 0; i < kBaselineMaxLines; ++i)
    full += "f" + std::to_string(i) + ".html\r\n";
  EXPECT_EQ(ReadPublishedBaseline(dir.write("full.txt", full)).size(), kBaselineMaxLines);
  EXPECT_THROW(ReadPublishedBaseline(dir.write("over.txt", full + "one_more.html\r\n")),
               PublishError);
  EXPECT_THROW(ReadPublishedBaseline(dir / "missing.txt"), PublishError);
}

// Reads the real list. The lower bound catches a file that was cut short, and the two names show
// one article in the list and one left out. Adding quicksort.html to the list makes this test
// fail.
TEST(PublishedBaseline, TheShippedOneLeavesSomeDemoArticlesUnpublished) {
  const PublishedBaseline baseline = ReadPublishedBaseline(QUILLORA_BASELINE);
  EXPECT_GT(baseline.size(), 40u);
  EXPECT_LE(baseline.size(), kBaselineMaxLines);
  EXPECT_TRUE(baseline.holds("sql_join.html"));
  EXPECT_FALSE(baseline.holds("quicksort.html"));
}

} // namespace
} // namespace ql::publish
