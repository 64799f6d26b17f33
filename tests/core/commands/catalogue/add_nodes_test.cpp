/*
 * Checks the functions that add nodes to the tree, look nodes up and judge article file names,
 * called directly with no dialog in between. Titles are passed in the archive's code page through
 * win(), and a refused addition is reported by a null result instead of a message. The additions
 * also keep sorting, counts, selection and status totals up to date, so the tests read these after
 * each call.
 */
#include "core/catalogue/article_file.h"
#include "core/catalogue/note_file.h"
#include "core/catalogue/tree_lookup.h"
#include "core/catalogue/tree_ops.h"
#include "core/commands/catalogue/add_nodes.h"
#include "edit_fixture.h"

namespace ql {
namespace {

using test::titlesOf;
using text::win;
using Titles = std::vector<std::string>;

class AddNodesTest : public test::EditFixture {};

// Two nodes are selected beforehand to show that the new category replaces the whole selection.
// The returned pointer must still be the focused node after sorting.
TEST_F(AddNodesTest, CategoryIsSortedSelectedAndCounted) {
  select({"Сеть", "Формы"});
  TreeNode* added = AddCategoryNode(state, win("Базы"));
  EXPECT_EQ(categories(), (Titles{"Базы", "Графика", "Интерфейс", "Сеть"}));
  EXPECT_EQ(added->value(ColCount), "0");
  EXPECT_EQ(state.tree.selectedCount(), 1);
  EXPECT_EQ(state.tree.focused(), added);
  EXPECT_EQ(state.status.categories, 4);
}

// The category is found after trimming and without letter case, so "графика " means "Графика". The
// status total rises from the fixture's 4 subcategories to 5.
TEST_F(AddNodesTest, SubCategoryRaisesItsCategoryCount) {
  EXPECT_EQ(AddSubCategoryNode(state, win("Шрифты"), win("графика "), true)->value(ColTitle),
            win("Шрифты"));
  EXPECT_EQ(count("Графика"), "1");
  EXPECT_TRUE(node("Графика")->expanded());
  EXPECT_EQ(selectedTitle(), "Шрифты");
  EXPECT_EQ(state.status.subCategories, 5);

  // Without select nothing changes in the selection; unknown category adds nothing.
  select({"Сеть"});
  AddSubCategoryNode(state, win("Меню"), win("Интерфейс"), false);
  EXPECT_EQ(selectedTitle(), "Сеть");
  EXPECT_EQ(titlesOf(state.tree, node("Интерфейс")), (Titles{"Кнопки", "Меню", "Формы"}));
  EXPECT_EQ(AddSubCategoryNode(state, win("X"), win("Нет такой"), true), nullptr);
  EXPECT_EQ(AddSubCategoryNode(state, win("X"), win("  "), true), nullptr);
}

// Neither "Игры" nor "3D" exists yet; both are created on the way, each ending with a count of 1,
// and "3D" is expanded around the selected article.
TEST_F(AddNodesTest, ArticleByPathCreatesMissingLevels) {
  TreeNode* article = AddArticleByPath(state, win("Шейдеры"), win("3D"), true, "2",
                                       win("shaders.html"), win("Игры"));
  ASSERT_NE(article, nullptr);
  EXPECT_EQ(article->value(ColState), "2");
  EXPECT_EQ(article->value(ColFileName), "shaders.html");
  EXPECT_EQ(article->value(ColLook), "");
  EXPECT_EQ(count("Игры"), "1");
  EXPECT_EQ(count("3D"), "1");
  EXPECT_EQ(selectedTitle(), "Шейдеры");
  EXPECT_TRUE(node("3D")->expanded());
  EXPECT_EQ(state.status.articles, 7);

  // A subcategory title used under another category adds nothing.
  EXPECT_EQ(
      AddArticleByPath(state, win("Новое"), win("Сокеты"), true, "", "n.html", win("Интерфейс")),
      nullptr);
  EXPECT_FALSE(ArticleExists(state.tree, win("Новое")));
  EXPECT_EQ(count("Сокеты"), "3");
}

TEST_F(AddNodesTest, LookupsByFileAndCategory) {
  // Now two articles share one file name: "Окна" and this one, which comes later in tree order.
  AddArticleByPath(state, win("Ещё окна"), win("Сокеты"), false, "", "FORMS.HTML ", win("Сеть"));
  // Trimmed, letter case ignored, the last match in tree order wins.
  EXPECT_EQ(text::toUtf8(ArticleTitleOfFile(state.tree, " forms.html").value()), "Ещё окна");
  // An unknown name and a blank one both give an empty optional.
  EXPECT_FALSE(ArticleTitleOfFile(state.tree, "none.html"));
  EXPECT_FALSE(ArticleTitleOfFile(state.tree, "  "));

  const auto subs = ListSubCategories(state.tree, win("сеть"));
  ASSERT_EQ(subs.size(), 2u);
  EXPECT_EQ(text::toUtf8(subs[0]), "Протоколы"); // tree order, sorted by the add above
  EXPECT_TRUE(ListSubCategories(state.tree, win("Графика")).empty());
  EXPECT_TRUE(ListSubCategories(state.tree, "").empty());
  EXPECT_EQ(SubCategoryTotal(state.tree), 4);
  // "Графика" has no subcategories and is left out.
  EXPECT_EQ(CategoriesWithSubCategories(state.tree).size(), 2u);
  EXPECT_EQ(SubCategoryTotal(TreeList()), 0);
}

// Only a dot after the last path separator starts an extension, so "dir.x\name" stays unchanged,
// and only the last one counts, so "a.b.htm" becomes "a.b.txt". A name without a dot gains
// nothing, while "a." does become "a.txt".
TEST(NoteFile, NamesAndExtensions) {
  struct Case {
    const char* path;
    const char* result;
  } cases[] = {
      {"form_show.html", "form_show.txt"}, {" a.b.htm ", "a.b.txt"},     {"noext", "noext"},
      {"dir.x\\name", "dir.x\\name"},      {"dir\\n.mht", "dir\\n.txt"}, {"a.", "a.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceExtension(c.path, "txt"), c.result) << c.path;
  const std::filesystem::path base = "/arch";
  // Notes lie flat in one folder: the article's subfolder or file URL is dropped and just the bare
  // name is kept.
  EXPECT_EQ(NoteFileName(base, "sub\\form.html"), base / "notes" / "form.txt");
  EXPECT_EQ(NoteFileName(base, "file:///x/base/a.htm"), base / "notes" / "a.txt");
  EXPECT_EQ(NoteFileName(base, win("Окна.html")), base / "notes" / "Окна.txt");
}

TEST_F(AddNodesTest, ArticleFilesMustLieInsideBase) {
  std::filesystem::create_directories(dir / "outside");
  dir.write("outside/x.html", "x");
  // A second base folder with x.html one level above it, so that the escape attempts below aim at
  // a file that really exists.
  const auto inner = dir / "outside" / "base";
  std::filesystem::create_directories(inner);
  // The link's own path is inside the base, so refusing it requires looking at where it leads.
  std::filesystem::create_symlink(dir / "outside" / "x.html", inner / "link.html");
  // Letter case and the kind of slash do not matter, and a leading backslash still means a place
  // below the base. A name with ".." is refused even when it would end inside, and so is a folder.
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"forms.html", true},
      {"FORMS.HTML", true},
      {"sub\\deep.html", true},
      {"sub/deep.html", true},
      {"sub/../forms.html", false},
      {"missing.html", false},
      {"sub", false},
      {"", false},
      {"/etc/passwd", false},
      {"\\forms.html", true},
      {"c:forms.html", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ArticleFileInBase(state.baseDir, c.name), c.ok) << c.name;
  // Out of an archive folder by "..", or through a link that points outside.
  EXPECT_FALSE(ArticleFileInBase(inner, "../x.html"));
  EXPECT_FALSE(ArticleFileInBase(inner, "..\\x.html"));
  EXPECT_FALSE(ArticleFileInBase(inner, "link.html"));
  EXPECT_TRUE(LiesDirectlyInBase(dir.path(), dir / "forms.html"));
  // Here ".." is resolved before the comparison, unlike in ArticleFileInBase, which refuses the
  // same detour. A file in a subfolder does not count as directly inside.
  EXPECT_TRUE(LiesDirectlyInBase(dir.path(), dir / "sub" / ".." / "forms.html"));
  EXPECT_FALSE(LiesDirectlyInBase(dir.path(), dir / "sub" / "deep.html"));
  EXPECT_FALSE(LiesDirectlyInBase(inner, inner / ".." / "x.html"));
}

} // namespace
} // namespace ql
