/*
 * Runs the copy into a fresh workspace twice for each case, once with an ordinary folder and once
 * with a stray link in it, and checks that both ways of settling name meetings agree. copyWith
 * builds an archive and a site, runs the copy, and returns the files found afterwards together
 * with the copy's own report. The test holds the first tree against the table, then the second run
 * against the first, tree and report alike.
 */
#include "core/files/base_path.h"
#include "core/publish/workspace.h"
#include "core/publish/workspace_copy.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <map>

namespace ql::publish {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Tree = std::map<std::string, std::string>; // name below new/base/ → bytes

// Steps 7 and 8 into a fresh new/base/. With `asked`, a link left in the
// folder makes every meeting ask the file system, as the steps read.
struct CopyRun {
  Tree tree;
  WorkspaceCopy copy;
};
CopyRun copyWith(const Lines& articles, const Lines& linked, bool asked) {
  test::TempDir archive;
  test::TempDir site;
  // Each file's bytes spell its own archive name, so an entry of the tree still tells which file
  // it came from after a rename.
  for (const char* name : {"x.html", "_x.html", "a.html", "sub/a.html", "sub/_a.html",
                           "images/p.png", "images/_p.png", "new_articles.txt"})
    archive.write(name, std::string("bytes of ") + name);
  const Workspace workspace(site.path());
  fs::create_directories(workspace.base / kImagesFolder);
  fs::create_directories(workspace.base / kArchivesFolder);
  // This file stands in the folder before the copy and differs in bytes from its archive namesake,
  // so the last case can show the old one renamed and the archive's one not copied.
  site.write("new/base/new_articles.txt", "list");
  if (asked)
    fs::create_symlink("nowhere", workspace.base / "left_over");
  CopyRun run;
  CopyIntoWorkspace(files::BaseFolder(archive.path()), workspace, articles, linked, run.copy);
  // Only regular files are gathered, so the folders made above do not show, and the stray link
  // cannot make the two trees differ.
  for (const auto& entry : fs::recursive_directory_iterator(workspace.base))
    if (entry.is_regular_file() && !entry.is_symlink())
      run.tree[entry.path().lexically_relative(workspace.base).string()] =
          test::readBytes(entry.path());
  return run;
}

TEST(CopyIntoWorkspace, NamesSettledFirstGiveWhatEachMeetingInTurnGives) {
  struct Case {
    const char* name;
    Lines articles;
    Lines linked;
    Tree expected;
  };
  // In the first case x.html and _x.html are copied, then the second x.html meets the first; the
  // meeting renames that file over _x.html and copies nothing, so one file with the bytes of
  // x.html remains.
  const std::vector<Case> cases = {
      {"a rename replaces the file already under the marked name",
       {"x.html|", "_x.html|", "x.html|"},
       {},
       {{"_x.html", "bytes of x.html"}, {"new_articles.txt", "list"}}},
      {"a marked file stops later copies, and a meeting of its name marks it again",
       {"_x.html|", "x.html|", "x.html|", "x.html|", "_x.html|"},
       {},
       {{"__x.html", "bytes of _x.html"}, {"new_articles.txt", "list"}}},
      {"a marked name met as a plain one, then the plain name again",
       {"a.html|"},
       {"a.html|images/p.png", "a.html|images/p.png", "a.html|images/_p.png",
        "a.html|images/p.png"},
       {{"a.html", "bytes of a.html"},
        {"images/__p.png", "bytes of images/p.png"},
        {"images/p.png", "bytes of images/p.png"},
        {"new_articles.txt", "list"}}},
      {"folders made on the way, back slashes read as slashes",
       {"sub\\a.html|", "sub/_a.html|", "sub/a.html|"},
       {"sub/a.html|missing.gif", "sub/a.html|images/p.png"},
       {{"sub/_a.html", "bytes of sub/a.html"},
        {"images/p.png", "bytes of images/p.png"},
        {"new_articles.txt", "list"}}},
      {"a name the run wrote before is renamed",
       {"new_articles.txt|", "x.html|"},
       {},
       {{"_new_articles.txt", "list"}, {"x.html", "bytes of x.html"}}},
  };
  for (const Case& c : cases) {
    const CopyRun settled = copyWith(c.articles, c.linked, false);
    const CopyRun asked = copyWith(c.articles, c.linked, true);
    EXPECT_EQ(settled.tree, c.expected) << c.name;
    EXPECT_EQ(settled.tree, asked.tree) << c.name;
    EXPECT_EQ(settled.copy.articles, asked.copy.articles) << c.name;
    EXPECT_EQ(settled.copy.linked, asked.copy.linked) << c.name;
    // A failed size check must stop here, as the loop indexes both lists with the same i.
    ASSERT_EQ(settled.copy.marked.size(), asked.copy.marked.size()) << c.name;
    for (std::size_t i = 0; i < settled.copy.marked.size(); ++i) {
      EXPECT_EQ(settled.copy.marked[i].marked, asked.copy.marked[i].marked) << c.name;
      EXPECT_EQ(settled.copy.marked[i].plain, asked.copy.marked[i].plain) << c.name;
    }
  }
}

} // namespace
} // namespace ql::publish
