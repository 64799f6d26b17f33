/*
 * Builds the index page of a tree: nested lists of categories, subcategories and article links
 * between a template's head and tail. writeList produces the markup once for two kinds of output,
 * a list of lines or a single CR LF text, which share the open and close calls. ListChoice decides
 * which nodes are taken, and the start of the links is escaped once beforehand. IndexPage
 * estimates the size of its text and reserves it before writing, while the functions for single
 * links and lists append to the caller's lines.
 */
#include "core/pages/index_page.h"

#include "core/pages/html_escape.h"
#include "core/pages/page_table.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"
#include "core/viewer/location.h"

namespace ql::pages {
namespace {

// Where the builders put a page's lines: a list of lines, or one text with
// CR LF after each line, so that a page of 100,000 links is written into a
// single buffer instead of one string per line.
class LineList {
public:
  explicit LineList(std::vector<std::string>& lines) : lines_(lines) {}
  // The reference holds only until the next open(), which may move the strings, so a line must be
  // finished before another is opened.
  std::string& open() { return lines_.emplace_back(); }
  void close() {}

private:
  std::vector<std::string>& lines_;
};

class CrLfText {
public:
  explicit CrLfText(std::string& text) : text_(text) {}
  // This hands out the whole text written so far, so callers may only append to it.
  std::string& open() { return text_; }
  void close() { text_ += "\r\n"; }

private:
  std::string& text_;
};

template <class Out> void line(Out& out, std::string_view text) {
  out.open() += text;
  out.close();
}

// `link` is already escaped: it is the same for every article.
template <class Out>
void writeLink(Out& out, std::string_view articleTitle, std::string_view link,
               std::string_view file) {
  // The file name and title are escaped here, but `link` must not be: a second pass would turn its
  // "&amp;" into "&amp;amp;".
  std::string& item = out.open();
  item += "        <li><a href=\"";
  item += link;
  AppendEscaped(item, file);
  item += "\">";
  AppendEscaped(item, articleTitle);
  item += "</a></li>";
  out.close();
}

// A prefix that is blank after trimming selects the base location; any other is used as given,
// untrimmed.
std::string escapedLinkBase(std::string_view prefix, std::string_view baseLocation) {
  return EscapeHtml(text::trimmed(prefix).empty() ? baseLocation : prefix);
}

// An article's title and file name from one walk of its packed values, not
// two look-ups: a page of 100,000 links reads them all.
struct ArticleTexts {
  explicit ArticleTexts(const TreeNode& article) {
    // The walk takes the first value as the title and steps on from there to the file name, so the
    // build must stop if the columns are renumbered.
    static_assert(ColTitle == 0 && ColFileName == 2);
    const TreeValues values = article.values();
    auto it = values.begin();
    // An article with too few values leaves the missing text empty instead of reading past the
    // end.
    if (values.size() > ColTitle)
      title = *it;
    if (values.size() > ColFileName)
      file = *std::next(it, ColFileName);
  }
  // Both are views, to be used only while the article's node is unchanged.
  std::string_view title;
  std::string_view file;
};

// The categories and subcategories a list takes.
struct ListChoice {
  // Trimming serves only to recognise the title for all articles and a blank subcategory. Other
  // names are compared exactly as given, and they are kept as views, so the caller's texts must
  // outlive the choice.
  ListChoice(std::string_view title, std::string_view subcategory)
      : all(text::trimmed(title) == AllArticlesTitle()), title(title),
        oneSubcategory(!text::trimmed(subcategory).empty()), subcategory(subcategory) {}
  bool takes(const TreeNode& category) const { return all || category.value(ColTitle) == title; }
  bool takesSub(const TreeNode& sub) const {
    return !oneSubcategory || sub.value(ColTitle) == subcategory;
  }
  bool all;
  std::string_view title;
  bool oneSubcategory;
  std::string_view subcategory;
};

template <class Out>
void writeList(Out& out, const TreeList& tree, const ListChoice& choice, std::string_view link,
               const std::function<void()>& perCategory) {
  // An empty tree writes nothing, not even the outer list.
  if (tree.empty())
    return;
  line(out, "<ul type=disk>");
  for (int c = 0; c < tree.topCount(); ++c) {
    const TreeNode* category = tree.top(c);
    if (!choice.takes(*category))
      continue;
    // Called once for each category taken, before its lines. An empty function is skipped, since
    // calling one throws.
    if (perCategory)
      perCategory();
    std::string& head = out.open();
    head += "<li>";
    AppendEscaped(head, category->value(ColTitle));
    head += " - <b>[";
    // The number is the category's full count of subcategories, whatever the choice takes.
    head += std::to_string(category->childCount());
    head += "]</b></li>";
    out.close();
    // A category without subcategories keeps its head line but gets no inner list; subcategories
    // without articles are treated alike below.
    if (category->childCount() == 0)
      continue;
    line(out, "  <ul type=circle>");
    for (int s = 0; s < category->childCount(); ++s) {
      const TreeNode* sub = category->child(s);
      if (!choice.takesSub(*sub))
        continue;
      std::string& subLine = out.open();
      subLine += "    <li>";
      AppendEscaped(subLine, sub->value(ColTitle));
      subLine += " - [";
      subLine += std::to_string(sub->childCount());
      subLine += "]</li>";
      out.close();
      if (sub->childCount() == 0)
        continue;
      line(out, "    <ul type=circle>");
      for (int a = 0; a < sub->childCount(); ++a) {
        const ArticleTexts article(*sub->child(a));
        writeLink(out, article.title, link, article.file);
      }
      line(out, "    </ul>");
    }
    line(out, "  </ul>");
  }
  line(out, "</ul>");
}

// Room for the bytes writeList gives, from the counts alone: reading every
// article's texts first would cost a quarter of the build. An article's
// title and file name seldom take more than kArticleTexts bytes; longer
// ones only make the buffer grow once.
std::size_t listSizeHint(const TreeList& tree, const ListChoice& choice, std::size_t link) {
  // Covers the lines around a node's children: for a subcategory 53 bytes of markup and line ends,
  // plus the digits of its count.
  constexpr std::size_t kNodeLines = 64;
  // The fixed part of a link line: 21 bytes before the link, 2 before the title, 9 after it and 2
  // for CR LF.
  constexpr std::size_t kLinkLine = 34;
  constexpr std::size_t kArticleTexts = 192;
  std::size_t size = kNodeLines;
  for (int c = 0; c < tree.topCount(); ++c) {
    const TreeNode* category = tree.top(c);
    if (!choice.takes(*category))
      continue;
    size += kNodeLines + category->value(ColTitle).size();
    for (int s = 0; s < category->childCount(); ++s) {
      const TreeNode* sub = category->child(s);
      // With a 20-byte title, 100 articles and a 30-byte link this adds 64 + 20 + 100 × (34 + 30 +
      // 192) = 25,684 bytes. Titles are measured before escaping, so the sum is only an estimate.
      if (choice.takesSub(*sub))
        size += kNodeLines + sub->value(ColTitle).size() +
                static_cast<std::size_t>(sub->childCount()) * (kLinkLine + link + kArticleTexts);
    }
  }
  return size;
}

} // namespace

void WriteArticleLink(std::vector<std::string>& lines, std::string_view articleTitle,
                      std::string_view prefix, std::string_view file,
                      std::string_view baseLocation) {
  LineList out(lines);
  // The escaped base is a temporary that lives until writeLink returns, long enough for the view
  // taken of it.
  writeLink(out, articleTitle, escapedLinkBase(prefix, baseLocation), file);
}

void WriteArticleList(std::vector<std::string>& lines, const TreeList& tree, std::string_view title,
                      std::string_view prefix, std::string_view subcategory,
                      std::string_view baseLocation, const std::function<void()>& perCategory) {
  LineList out(lines);
  writeList(out, tree, ListChoice(title, subcategory), escapedLinkBase(prefix, baseLocation),
            perCategory);
}

std::string FindParentCategory(const TreeList& tree, std::string_view subcategory) {
  std::string parent;
  // A blank name has no parent, so the result is empty, as it is for a name that is not found.
  if (text::trimmed(subcategory).empty())
    return parent;
  for (int c = 0; c < tree.topCount(); ++c) {
    const TreeNode* category = tree.top(c);
    // The search goes on after a match, so of several categories holding this subcategory the last
    // in tree order is returned.
    for (int s = 0; s < category->childCount(); ++s)
      if (category->child(s)->value(ColTitle) == subcategory)
        parent = category->value(ColTitle);
  }
  return parent;
}

std::optional<PageText> IndexPage(const TreeList& tree, const std::filesystem::path& baseDir,
                                  std::string_view title, std::string_view subcategory,
                                  std::string_view prefix,
                                  const std::function<void()>& perCategory) {
  // An empty tree gives no page at all, and the template is not read.
  if (tree.empty())
    return std::nullopt;
  std::optional<PageTemplate> page = ReadPageTemplate(baseDir);
  if (!page)
    return std::nullopt;
  const bool forSubcategory = !text::trimmed(subcategory).empty();
  FillPageHeader(page->head, forSubcategory ? subcategory : title, title);
  const ListChoice choice(title, subcategory);
  const std::string link = escapedLinkBase(prefix, BaseLocation(baseDir));
  PageText out{FindPageFile(title), {}};
  // The extra 4096 bytes are room for the template's head and tail; a longer page only makes the
  // buffer grow.
  out.text.reserve(listSizeHint(tree, choice, link.size()) + 4096);
  text::appendLinesCrLf(out.text, page->head);
  // `body` appends straight to `out.text`, so the head must already be there and the tail must
  // wait until the list is written.
  CrLfText body(out.text);
  writeList(body, tree, choice, link, perCategory);
  text::appendLinesCrLf(out.text, page->tail);
  return out;
}

} // namespace ql::pages
