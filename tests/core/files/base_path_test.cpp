/*
 * Checks how file names stored in an archive, often with backslashes and in another letter case,
 * are matched to files on disk without leaving the archive folder. An exact name wins, otherwise a
 * single entry that differs only in case is taken, and two such entries give no match. Links are
 * judged by where they end. The free functions and BaseFolder must agree on the outcome, and
 * FolderListings remembers folder contents between lookups without changing it.
 */
#include "core/files/base_path.h"
#include "core/files/folder_listing.h"
#include "core/text/cp1251.h"
#include "support/link_archive.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ql::files {
namespace {

using test::TempDir;

TEST(BasePath, MapsWindowsNamesToFilesOnDisk) {
  TempDir dir;
  dir.write("Articles/Delphi/first.html", "1");
  dir.write("статьи/Сеть.html", "2");
  dir.write("twins/a.html", "3");
  dir.write("twins/A.html", "4");
  struct Case {
    const char* stored; // UTF-8, converted to the archive's code page
    bool exists;
    const char* resolved;
  };
  const Case cases[] = {
      {"Articles/Delphi/first.html", true, "Articles/Delphi/first.html"},
      {"Articles\\Delphi\\first.html", true, "Articles/Delphi/first.html"},
      {"ARTICLES\\delphi\\FIRST.HTML", true, "Articles/Delphi/first.html"},
      {"СТАТЬИ\\сеть.html", true, "статьи/Сеть.html"},
      {"twins\\a.html", true, "twins/a.html"},
      {"twins\\A.HTML", false, "twins/A.HTML"}, // two candidates: no guess
      {"Articles\\none.html", false, "Articles/none.html"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // Stored names are in the archive's code page while names on disk are UTF-8, so the Cyrillic
    // case passes only if both conversion and case folding work.
    const std::string stored = text::win(c.stored);
    EXPECT_EQ(fileExistsInBase(dir.path(), stored), c.exists) << c.stored;
    // A file that is not there still resolves to the path it would have, as with
    // Articles/none.html. The empty name is checked for existence only.
    if (*c.resolved != '\0') {
      EXPECT_EQ(resolveInBase(dir.path(), stored), dir / c.resolved) << c.stored;
    }
  }
}

TEST(BasePath, NamesStayInsideTheArchive) {
  TempDir outer;
  outer.write("secret.txt", "x");
  outer.write("base/a.html", "a");
  outer.write("etc/passwd", "x");
  const auto base = outer / "base";
  // secret.txt does exist beside the base, so these names fail because they lead out and not
  // because nothing is found. The third one enters a folder first and then climbs two levels.
  const char* escaping[] = {"..\\secret.txt", "../secret.txt", "sub/../../secret.txt", ".."};
  for (const char* name : escaping) {
    EXPECT_FALSE(fileExistsInBase(base, name)) << name;
    EXPECT_TRUE(resolveInBase(base, name).empty()) << name;
  }
  EXPECT_TRUE(fileExistsInBase(base, "/a.html"));
  EXPECT_TRUE(fileExistsInBase(base, "\\a.html"));
  // A leading slash or backslash means the archive's root and not the disk's, so the result lies
  // under base although no such file exists there.
  EXPECT_EQ(resolveInBase(base, "/etc/passwd"), base / "etc/passwd");
  outer.write("base/..a.html", "dots in a name are fine");
  // Only a part that is exactly ".." climbs; a name that merely starts with two dots is ordinary.
  EXPECT_TRUE(fileExistsInBase(base, "..a.html"));
}

// A link inside the archive may lead anywhere; only where it really ends
// counts, whichever way the name is written.
TEST(BasePath, LinksCountWhereTheyLead) {
  TempDir outer;
  outer.write("secret.html", "x");
  outer.write("elsewhere/page.html", "x");
  outer.write("base/sub/page.html", "a");
  const auto base = outer / "base";
  std::filesystem::create_symlink(outer / "secret.html", base / "secret.html");
  std::filesystem::create_directory_symlink(outer / "elsewhere", base / "sub" / "out");
  // A relative link is read from the folder it lies in, so this one ends at base/sub/page.html and
  // stays inside.
  std::filesystem::create_symlink("page.html", base / "sub" / "same.html");
  std::filesystem::create_directory_symlink("sub", base / "alias");
  const std::pair<const char*, bool> cases[] = {
      {"secret.html", false},         {"SECRET.HTML", false},  {"sub/out/page.html", false},
      {"sub\\OUT\\page.html", false}, {"sub/same.html", true}, {"alias/page.html", true},
      {"ALIAS\\Page.html", true},
  };
  // One BaseFolder answers all the names here, so an earlier lookup must not affect a later one.
  const BaseFolder folder(base);
  for (const auto& [name, inside] : cases) {
    EXPECT_EQ(fileExistsInBase(base, name), inside) << name;
    // An empty path means refused, which is how callers tell a name that leads out from a file
    // that is merely missing.
    EXPECT_EQ(resolveInBase(base, name).empty(), !inside) << name;
    // The quick way to a file's path answers as the shared one.
    EXPECT_EQ(folder.filePath(name), inside ? resolveInBase(base, name) : "") << name;
  }
}

TEST(BasePath, OnlyFilesWhoseRealPathIsInsideCount) {
  TempDir base;
  TempDir outside;
  test::MakeLinkArchive(base, outside);
  struct Case {
    const char* stored;
    bool exists;
    const char* resolved; // "" when the name is refused
  };
  // Refused and missing differ here as well: out.html gives an empty path because its link ends
  // outside, while outdir/none.html keeps its path because there is no file whose real place could
  // be judged.
  const Case cases[] = {
      {"inside.html", true, "inside.html"},
      {"in-link.html", true, "in-link.html"},
      {"IN-LINK.HTML", true, "in-link.html"},
      {"sub\\up.html", true, "sub/up.html"},
      {"abs-in.html", true, "abs-in.html"},
      {"out.html", false, ""},
      {"OUT.html", false, ""},
      {"out-rel.html", false, ""},
      {"outdir/page.html", false, ""},
      {"OUTDIR\\Page.HTML", false, ""},
      {"outdir", false, ""},
      {"dangling.html", false, ""},
      {"Dangling.html", false, ""},
      {"sub/../out.html", false, ""},
      {"/out.html", false, ""},
      {"\\\\sub\\page.html", true, "sub/page.html"},
      {"outdir/none.html", false, "outdir/none.html"}, // nothing there: missing
  };
  for (const auto& c : cases) {
    const BaseFolder folder(base.path());
    EXPECT_EQ(folder.holdsFile(c.stored), c.exists) << c.stored;
    const auto expected = *c.resolved == '\0' ? std::filesystem::path() : base / c.resolved;
    EXPECT_EQ(folder.resolve(c.stored), expected) << c.stored;
    // Passing listings may save reading folders again but must not alter the answer, so the same
    // name is resolved both with and without them.
    FolderListings listings;
    EXPECT_EQ(folder.resolve(c.stored, &listings), expected) << c.stored << ", listings kept";
    EXPECT_EQ(fileExistsInBase(base.path(), c.stored), c.exists) << c.stored;
  }
  // An archive folder reached through a link is judged by its real path.
  TempDir other;
  // The base is itself a link here. Its real path has to be used for the comparison, or every file
  // in it would seem to lie outside.
  std::filesystem::create_directory_symlink(base.path(), other / "base");
  EXPECT_TRUE(fileExistsInBase(other / "base", "in-link.html"));
  EXPECT_FALSE(fileExistsInBase(other / "base", "out.html"));
  // A base folder that does not exist holds no files, and asking about it is no error.
  EXPECT_FALSE(fileExistsInBase(base / "missing-folder", "inside.html"));
}

TEST(FolderListings, FindsTheOneEntryOfALetterCase) {
  TempDir dir;
  dir.write("Page.html", "1");
  dir.write("twin.html", "2");
  dir.write("TWIN.html", "3");
  dir.write("Сеть.html", "4");
  FolderListings listings;
  EXPECT_EQ(listings.caseMatch(dir.path(), "PAGE.HTML"), dir / "Page.html");
  EXPECT_EQ(listings.caseMatch(dir.path(), "СЕТЬ.html"), dir / "Сеть.html");
  // "Twin.html" fits both twin.html and TWIN.html, so the answer is empty and not whichever entry
  // came first.
  EXPECT_TRUE(listings.caseMatch(dir.path(), "Twin.html").empty());
  EXPECT_TRUE(listings.caseMatch(dir.path(), "none.html").empty());
  // A folder that cannot be found gives the same empty answer as a name without a match.
  EXPECT_TRUE(listings.caseMatch(dir / "no-folder", "x").empty());
  // A folder is read once: what appears later is not seen.
  dir.write("late.html", "5");
  EXPECT_TRUE(listings.caseMatch(dir.path(), "LATE.html").empty());
  // A new object starts with nothing remembered and finds the file, so code that adds files needs
  // fresh listings to see them.
  EXPECT_EQ(FolderListings().caseMatch(dir.path(), "LATE.html"), dir / "late.html");
}

TEST(BasePath, FolderIsNotAnArticleFile) {
  TempDir dir;
  dir.write("sub/x.html", "1");
  // The name exists but is a folder, and only files count. The last check shows that a file below
  // it is still found with the wrong case in both parts.
  EXPECT_FALSE(fileExistsInBase(dir.path(), "sub"));
  EXPECT_EQ(BaseFolder(dir.path()).filePath("sub"), "");
  EXPECT_EQ(BaseFolder(dir.path()).filePath("SUB\\X.html"), dir / "sub/x.html");
}

} // namespace
} // namespace ql::files
