/*
 * Decides, address by address, what a shown page may load, using a real folder tree with symbolic
 * links. mayLoad takes the address, the kind of load and the address of the page that asks, and
 * all three can change the answer. For files the real location counts, after escapes, ".." and
 * links are resolved. archiveFile gives that resolved path, or an empty one when it lies outside.
 * The remaining tests reach the archive through a link and use an object that has no archive.
 */
#include "core/viewer/page_access.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace ql::test {
namespace {

// An archive beside a folder of secrets, with links from one into the other.
class PageAccessTest : public ::testing::Test {
protected:
  PageAccessTest() {
    // "base2" begins with the same letters as "base", so a check that compares bare text prefixes
    // would wrongly take its page as part of the archive.
    for (const char* name : {"base/article.html", "base/images/pic.png", "base/css.css",
                             "base/form.ini", "base/notes/article.txt", "base/a b.html",
                             "base/\xD0\xA1\xD1\x82\xD0\xB0\xD1\x82\xD1\x8C\xD1\x8F.html",
                             "base2/page.html", "outside/secret.txt", "outside/secret.html"})
      dir.write(name, "x");
    // The temporary folder may itself lie behind a link. Resolved once here, the root can be
    // compared directly with the real paths that archiveFile returns.
    root = fs::canonical(dir.path());
    fs::create_symlink(root / "outside/secret.html", root / "base/link.html");
    fs::create_symlink(root / "outside", root / "base/linkdir");
    fs::create_symlink(root / "base/article.html", root / "base/inlink.html");
    // The name ends in .html but the target is an ini file; a frame must be judged by the target's
    // name.
    fs::create_symlink(root / "base/form.ini", root / "base/form.html");
    // Set last, when the archive folder and all links exist.
    access = PageAccess(root / "base");
  }
  // "{base}" and "{root}" stand for the folders' real paths.
  std::string expand(std::string text) const {
    for (const auto& [key, value] : {std::pair{std::string("{base}"), (root / "base").string()},
                                     std::pair{std::string("{root}"), root.string()}})
      for (auto at = text.find(key); at != std::string::npos; at = text.find(key))
        text.replace(at, key.size(), value);
    return text;
  }

  TempDir dir;
  fs::path root;
  PageAccess access;
};

// One question to mayLoad and its answer. The page that asks defaults to an article in the
// archive, so only rows about web pages have to name another.
struct Case {
  const char* url;
  PageLoad kind;
  bool allowed;
  const char* page = "file://{base}/article.html";
};

TEST_F(PageAccessTest, FilesBelowTheArchiveOnlyWebOnlyForDocumentsAndWebPages) {
  using enum PageLoad;
  // A file need not exist to be allowed, as missing.png shows; only its place counts. The archive
  // folder itself is refused while "images/" below it passes. Broken escapes such as "%zz" and
  // "%4" are refused, and so is "%00". "{base}%2F..%2Foutside" has to be decoded before ".." is
  // resolved, or it would look like one odd name. The same web address can be allowed as a Page
  // and refused as a Part, Read or Frame when the asking page is local. A data address may fill a
  // Part but not become a Page.
  const Case cases[] = {
      // Inside the archive.
      {"file://{base}/article.html", Page, true},
      {"file://{base}/images/pic.png", Part, true},
      {"file://{base}/css.css", Part, true},
      {"file://{base}/missing.png", Part, true},
      {"file://localhost{base}/article.html", Page, true},
      {"FILE://LocalHost{base}/article.html", Page, true},
      {"file://{base}/a%20b.html", Page, true},
      {"file://{base}/%D0%A1%D1%82%D0%B0%D1%82%D1%8C%D1%8F.html", Page, true},
      {"file://{base}/article.html?x=1#top", Page, true},
      {"file://{base}/images/../article.html", Page, true},
      {"file://{base}/inlink.html", Frame, true},
      {"file://{base}/article.html", Frame, true},
      {"file://{base}/form.ini", Page, true},
      // Outside it, however it is written.
      {"file:///etc/passwd", Page, false},
      {"file:///etc/passwd", Part, false},
      {"file://{root}/outside/secret.txt", Part, false},
      {"file://{base}/../outside/secret.txt", Part, false},
      {"file://{base}/%2e%2e/outside/secret.txt", Part, false},
      {"file://{base}%2F..%2Foutside%2Fsecret.txt", Part, false},
      {"file://{base}/nothing/../../outside/secret.txt", Part, false},
      {"file://{base}/link.html", Page, false},
      {"file://{base}/linkdir/secret.txt", Part, false},
      {"file://{root}/base2/page.html", Page, false},
      {"file://{base}", Page, false},
      {"file://{base}/", Page, false},
      {"file://{base}/images/", Page, true},
      {"file://otherhost{base}/article.html", Page, false},
      {"file:////otherhost/share/article.html", Page, false},
      {"file://{root}/BASE/article.html", Page, false},
      {"file://{base}/article%00.html", Page, false},
      {"file://{base}/bad%zz.html", Page, false},
      {"file://{base}/cut%4", Page, false},
      {"file:article.html", Page, false},
      // Scripts read no file; frames show pages only.
      {"file://{base}/article.html", Read, false},
      {"file://{base}/form.ini", Read, false},
      {"file://{base}/form.ini", Frame, false},
      {"file://{base}/form.html", Frame, false},
      {"file://{base}/notes/article.txt", Frame, false},
      {"file://{base}/link.html", Frame, false},
      // The web: documents may go there, a local page takes nothing from it.
      {"http://quillora.example.org", Page, true},
      {"HTTPS://quillora.example.org/base/a.html", Page, true},
      {"https://example.org/x.png", Part, false},
      {"http://example.org/data", Read, false},
      {"http://example.org/page.html", Frame, false},
      {"http://example.org/x.png", Part, true, "http://example.org/"},
      {"https://example.org/data", Read, true, "https://example.org/"},
      {"file://{base}/images/pic.png", Part, true, "http://example.org/"},
      // What the page holds already, and nothing of other schemes.
      {"data:image/png;base64,AAAA", Part, true},
      {"blob:file:///1234", Read, true},
      {"data:text/html,<script>alert(1)</script>", Page, false},
      {"about:blank", Page, true},
      {"about:srcdoc", Frame, true},
      {"about:config", Page, false},
      {"javascript:alert(1)", Page, false},
      {"mailto:someone@example.org", Page, false},
      {"quillora-evil:steal", Page, false},
      {"ftp://example.org/file", Page, false},
      {"view-source:file:///etc/passwd", Page, false},
      {"chrome://settings", Page, false},
      {"", Page, false},
      {"/etc/passwd", Page, false},
  };
  // Both addresses are expanded, since the asking page is written with a placeholder too.
  for (const Case& c : cases)
    EXPECT_EQ(access.mayLoad(expand(c.url), c.kind, expand(c.page)), c.allowed)
        << c.url << " as " << static_cast<int>(c.kind) << " for " << c.page;
}

TEST_F(PageAccessTest, AnArchiveFileIsNamedByItsRealPath) {
  // The link's own name is gone from the result; callers get the file it points to.
  EXPECT_EQ(access.archiveFile(expand("file://{base}/inlink.html")), root / "base/article.html");
  EXPECT_EQ(access.archiveFile(expand("file://{base}/a%20b.html")), root / "base/a b.html");
  // The written path lies below the archive, but the link leads out of it, so no path is returned.
  EXPECT_TRUE(access.archiveFile(expand("file://{base}/linkdir/secret.txt")).empty());
}

TEST_F(PageAccessTest, AnArchiveReachedThroughALinkKeepsItsFiles) {
  // The archive can then be named in two ways, by the link and by its real path, and pages may
  // carry either one. Opening through the link must not loosen the rule for links inside:
  // link.html still leads out and is refused.
  fs::create_symlink(root / "base", root / "shortcut");
  const PageAccess linked(root / "shortcut");
  EXPECT_TRUE(linked.mayLoad(expand("file://{root}/shortcut/article.html"), PageLoad::Page, ""));
  EXPECT_TRUE(linked.mayLoad(expand("file://{base}/article.html"), PageLoad::Page, ""));
  EXPECT_FALSE(linked.mayLoad(expand("file://{root}/shortcut/link.html"), PageLoad::Page, ""));
}

TEST_F(PageAccessTest, WithoutAnArchiveNoFileLoads) {
  // Default-made, with no archive folder set. An unset folder must not turn into a rule that lets
  // every file through; about:blank reads no file and still loads.
  const PageAccess none;
  EXPECT_FALSE(none.mayLoad(expand("file://{base}/article.html"), PageLoad::Page, ""));
  EXPECT_TRUE(none.mayLoad("about:blank", PageLoad::Page, ""));
}

} // namespace
} // namespace ql::test
