/*
 * Follows the update's two lists from raw bytes to usable entries. Single lines are parsed first,
 * then whole texts are split, and names are judged by their spelling alone. The ListsInArchive
 * tests add a real folder with symbolic links, where a name must also stay inside the folder once
 * links are followed. UpdateFolder does that check, creates folders, and keeps what it has read of
 * the disk, so the order in which files appear and are asked for matters in the last test.
 */
#include "core/text/cp1251.h"
#include "core/update/list_names.h"
#include "core/update/update_lists.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace ql::update {
namespace {

namespace fs = std::filesystem;

TEST(NewArticlesLine, FieldsAsTheListWritesThem) {
  struct Case {
    std::string line;
    NewArticleLine parsed;
  };
  // A field needs its closing bar: "e.html|C" gives no category, and "plain" gives nothing at all.
  // The title is everything after the third bar less its last character, whatever that is, so
  // "A|B|" gives "A|B" and "Title" without a bar gives "Titl". Blanks are kept.
  const std::vector<Case> cases = {
      {"a.html|Базы данных|ADO|Работа с ADO|", {"a.html", "Базы данных", "ADO", "Работа с ADO"}},
      {"b.html|C|S|A|B|", {"b.html", "C", "S", "A|B"}},
      {"c.html|C|S|Title", {"c.html", "C", "S", "Titl"}},
      {" d.html | C |S|T |", {" d.html ", " C ", "S", "T "}},
      {"e.html|C", {"e.html", "", "", ""}},
      {"f.html|C|S|", {"f.html", "C", "S", ""}},
      {"plain", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    const NewArticleLine parsed = ParseNewArticleLine(text::win(c.line));
    EXPECT_EQ(text::toUtf8(parsed.fileName), c.parsed.fileName) << c.line;
    EXPECT_EQ(text::toUtf8(parsed.category), c.parsed.category) << c.line;
    EXPECT_EQ(text::toUtf8(parsed.subCategory), c.parsed.subCategory) << c.line;
    EXPECT_EQ(text::toUtf8(parsed.title), c.parsed.title) << c.line;
  }
}

TEST(LinkedFilesLine, ArticleBeforeTheFirstBarAndThePathAfterIt) {
  EXPECT_EQ(ParseLinkedFileLine("a.html|images/x.gif").linkedPath, "images/x.gif");
  // Only the first bar separates; a later one is part of the path.
  EXPECT_EQ(ParseLinkedFileLine("a.html|images/x|y.gif").linkedPath, "images/x|y.gif");
  EXPECT_EQ(ParseLinkedFileLine("a.html|images/x.gif").articleFile, "a.html");
  EXPECT_EQ(ParseLinkedFileLine("").articleFile, "");
}

TEST(ListLines, EveryLineEndAndANulKeptInItsLine) {
  EXPECT_EQ(SplitListLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitListLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  // The length 5 counts a, NUL, b, CR and LF. In contrast to text::splitLines, which ends a line
  // at a NUL, the byte stays in the line here, so the list reader can skip that line under its
  // right number.
  EXPECT_EQ(SplitListLines(std::string("a\0b\r\n", 5)),
            (std::vector<std::string>{std::string("a\0b", 3)}));
  EXPECT_TRUE(SplitListLines("").empty());
}

TEST(ListNames, OnlyPlainRelativeNamesPass) {
  // Dots are harmless inside a longer name: "..a" and "a..b.html" pass, since ".." is refused only
  // as a whole path component.
  for (const char* name : {"a.html", "images/x.gif", "archives\\y.zip", "sub/dir/p.html",
                           "a..b.html", "..a", "./a.html"})
    EXPECT_TRUE(IsPlainRelativeName(name)) << name;
  // Refused by spelling, before any disk access: empty names, absolute ones, drive letters, ".."
  // between either kind of slash, a trailing slash that leaves no file name, and control
  // characters including 7F.
  for (const char* name : {"", "/etc/passwd", "\\a.html", "C:a.html", "c:\\a.html", "..",
                           "../a.html", "..\\a.html", "images/../../a", "images\\..\\a",
                           "images/..", "images/", "a\tb.html", "a\x1b.html", "a\x7f.html"})
    EXPECT_FALSE(IsPlainRelativeName(name)) << name;
}

class ListsInArchive : public ::testing::Test {
protected:
  ListsInArchive() {
    fs::create_directories(dir / "base/images");
    fs::create_directories(dir / "outside");
    // Of the three links, "out" leads to a folder outside the base and "pictures" to one inside
    // it. "file_out.html" points at a file that is never created, so a dangling link has to be
    // judged by where it leads and not by whether its target exists.
    fs::create_directory_symlink(dir / "outside", dir / "base/out");
    fs::create_directory_symlink(dir / "base/images", dir / "base/pictures");
    fs::create_symlink(dir / "outside/x.html", dir / "base/file_out.html");
  }
  test::TempDir dir;
};

TEST_F(ListsInArchive, UnsafeLinesAreSkippedWithTheirNumbersAndBlankOnesPassedOver) {
  const UpdateFolder folder(dir / "base");
  // The NUL is added as a separate char because a literal holding it would end there when turned
  // into a string.
  const std::string bytes = std::string("a.html|C|S|T|\r\n") + "   \r\n" + "../x.html|C|S|T|\r\n" +
                            "out/x.html|C|S|T|\r\n" + "file_out.html|C|S|T|\r\n" +
                            "pictures/p.html|C|S|T|\r\n" + "n.html|C|S|T" + '\0' + "|\r\n" +
                            "new/dir/b.html|C|S|T|\r\n";
  const NewArticlesList list = ReadNewArticlesList(bytes, folder);
  ASSERT_EQ(list.articles.size(), 3u);
  EXPECT_EQ(list.articles[0].fileName, "a.html");
  EXPECT_EQ(list.articles[1].fileName, "pictures/p.html");
  EXPECT_EQ(list.articles[2].fileName, "new/dir/b.html");
  std::vector<int> skipped;
  for (const auto& line : list.skipped)
    skipped.push_back(line.number);
  EXPECT_EQ(skipped, (std::vector<int>{3, 4, 5, 7}));
  EXPECT_EQ(list.lineCount, 8);
}

TEST_F(ListsInArchive, ABlankLinkedLineGivesTwoEmptyFields) {
  const UpdateFolder folder(dir / "base");
  // A blank linked line is handled differently from a blank article line: it becomes an entry with
  // empty fields. It also counts in the numbering, so the refused line is number 3.
  const LinkedFilesList list =
      ReadLinkedFilesList("a.html|images/x.gif\r\n  \r\na.html|out/y.gif\r\n", folder);
  ASSERT_EQ(list.files.size(), 2u);
  EXPECT_EQ(list.files[1].articleFile, "");
  EXPECT_EQ(list.files[1].linkedPath, "");
  ASSERT_EQ(list.skipped.size(), 1u);
  EXPECT_EQ(list.skipped[0].number, 3);
}

TEST_F(ListsInArchive, FoldersAreMadeInsideOnly) {
  const UpdateFolder folder(dir / "base");
  EXPECT_TRUE(folder.makeFoldersFor("archives/deep/z.zip"));
  EXPECT_TRUE(fs::is_directory(dir / "base/archives/deep"));
  // The refusal has to come before anything is created, or "new" would appear in the outside
  // folder through the link.
  EXPECT_FALSE(folder.makeFoldersFor("out/new/z.zip"));
  EXPECT_FALSE(fs::exists(dir / "outside/new"));
}

TEST_F(ListsInArchive, FoldersAreReadOnceAndWhatTheRunMakesIsFoundAsMade) {
  const fs::path base = dir / "base";
  // The unnamed stream writes and closes within this statement, so the file is on disk before the
  // folder is first read.
  std::ofstream(base / "images/Old.PNG") << "x";
  const UpdateFolder folder(base);
  // Read now: letter case from the listing, links judged by the disk.
  EXPECT_EQ(folder.pathOf("IMAGES\\old.png"), base / "images/Old.PNG");
  EXPECT_TRUE(folder.holdsFile("images/old.png"));
  EXPECT_TRUE(folder.staysInside("pictures/old.png"));
  EXPECT_FALSE(folder.staysInside("out/x.html"));
  EXPECT_FALSE(folder.staysInside("file_out.html"));
  // A file and a folder made by the run: there once on disk, under the name
  // they were made as, and not by letter case.
  ASSERT_TRUE(folder.makeFoldersFor("archives/deep/z.zip"));
  // Announces a name the run is about to write. That alone does not make the file present:
  // holdsFile stays false until the file is on disk.
  folder.fetching("archives/deep/z.zip");
  EXPECT_FALSE(folder.holdsFile("archives/deep/z.zip"));
  std::ofstream(base / "archives/deep/z.zip") << "z";
  EXPECT_TRUE(folder.holdsFile("archives/deep/z.zip"));
  // "IMAGES" above was matched to a listed folder, but "archives" was made after the reading, so
  // the other spelling comes back unchanged.
  EXPECT_EQ(folder.pathOf("Archives/deep/z.zip"), base / "Archives/deep/z.zip");
  // The same holds in a folder that was listed before: the new file is found under its exact name
  // and not as "NEW.png".
  folder.fetching("images/new.png");
  std::ofstream(base / "images/new.png") << "n";
  EXPECT_TRUE(folder.holdsFile("images/new.png"));
  EXPECT_FALSE(folder.holdsFile("images/NEW.png"));
}

} // namespace
} // namespace ql::update
