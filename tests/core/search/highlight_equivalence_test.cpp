// The marks that highlighting makes, pinned by a table and compared with a
// plain reference on random lines, and the time a very long line takes.
#include "core/search/frame_markers.h"
#include "core/search/highlight.h"
#include "core/search/tag_table.h"
#include "core/search/text_search.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"

#include <chrono>
#include <gtest/gtest.h>
#include <random>

namespace ql::search {
namespace {

using namespace std::string_literals;

// '{' and '}' in the table stand for the opening and closing mark.
std::string expand(std::string_view s) {
  std::string out;
  for (const char c : s) {
    if (c == '{')
      out += kHighlightOpen;
    else if (c == '}')
      out += kHighlightClose;
    else
      out += c;
  }
  return out;
}

// Undoes expand so that results can be compared and printed with braces. The search goes on from
// the brace just put in, so marks standing side by side are all replaced.
std::string shorten(std::string s) {
  for (const auto& [mark, brace] : {std::pair{kHighlightOpen, "{"}, {kHighlightClose, "}"}})
    for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark, at))
      s.replace(at, mark.size(), brace);
  return s;
}

std::string highlighted(std::string line, const std::vector<std::string>& words, bool whole,
                        bool caseSensitive) {
  std::vector<std::string> lines = {std::move(line)};
  // The state takes the case flag before the whole-word flag, the reverse of this helper's
  // parameters; both are bool, so a swap would compile.
  const HighlightState state{words, true, caseSensitive, whole};
  // Words are applied in list order, each to the line as the earlier ones left it, which is how
  // nested marks such as {Yel{low}} arise.
  for (const auto& word : words)
    HighlightWordInLines(lines, word, state);
  return lines[0];
}

struct Case {
  std::string line; // UTF-8, braces for marks
  std::vector<std::string> words;
  std::string result;
  bool whole = false;
  bool caseSensitive = false;
};

// The two flags only decide whether a line is marked at all: with the case flag set, TREE still
// marks Tree and tree once TREE itself occurs in the line, while Tree marks nothing in "tree
// TREE".
TEST(HighlightTable, MarksStayAsTheyWere) {
  const Case cases[] = {
      {"<b>tree</b>", {"tree"}, "<b>{tree}</b>"},
      {"<b>tree</b><i>tree</i>", {"tree"}, "<b>{tree}</b><i>{tree}</i>"},
      {"<a href=\"tree.html\">tree</a>", {"tree"}, "<a href=\"tree.html\">{tree}</a>"},
      {"<a href=tree.html>tree</a> tree", {"tree"}, "<a href=tree.html>{tree}</a> {tree}"},
      {"<img src=\"tree.png\" alt=\"tree\">", {"tree"}, "<img src=\"tree.png\" alt=\"{tree}\">"},
      {"src=a.gif>tree", {"tree"}, "src=a.gif>tree"},
      {"hreftree tree", {"tree"}, "hreftree {tree}"},
      {"x href y tree", {"tree"}, "x href y {tree}"},
      {"HREF=дом.html дом", {"ДОМ"}, "HREF=дом.html {дом}"},
      {"MAILTO:x@y x", {"x"}, "MAILTO:x@y {x}"},
      {"target=_blank blank", {"blank"}, "target=_blank {blank}"},
      {"/usr/tree and tree", {"tree"}, "/usr/tree and {tree}"},
      {"/tree", {"tree"}, "/tree"},
      {"onclick=\"go()\" go", {"go"}, "onclick=\"{go}()\" {go}"},
      {"<font color=yellow>yellow</font>", {"yellow"}, "<font color={yellow}>{yellow}</font>"},
      {"low level: yellow", {"level", "low"}, "{low} {level}: yel{low}"},
      {"Yellow yellow", {"yellow", "low", "ellow"}, "{Yel{low}} {yel{low}}"},
      {"maroon maroons", {"maroon", "roon"}, "{ma{roon}} {ma{roon}}s"},
      {"{x} yellow maroon", {"yellow", "maroon"}, "{x} {yellow} {maroon}"},
      {"{ab}c", {"n>ab", "b</f"}, "{ab}c"},
      {"{a}{b}", {"n><"}, "{a}{b}"},
      {"<span style=\"background-color: YELLOW\">",
       {"low"},
       "<span style=\"background-color: YEL{LOW}\">"},
      {"tree treetop", {"tree", "treetop"}, "{tree} {tree}top"},
      {"Быстрая сортировка и быстрый поиск",
       {"быстр", "сорт", "поиск"},
       "{Быстр}ая {сорт}ировка и {быстр}ый {поиск}"},
      {"ЁЛКА ёлка Ёлка", {"ёлка"}, "{ЁЛКА} {ёлка} {Ёлка}"},
      {"Tree TREE tree", {"TrEe"}, "{Tree} {TREE} {tree}"},
      {"Tree TREE tree", {"TREE"}, "{Tree} {TREE} {tree}", false, true},
      {"tree TREE", {"Tree"}, "tree TREE", false, true},
      {"nodes and node", {"node"}, "nodes and node", true},
      {"node and nodes", {"node"}, "{node} and {node}s", true},
      {"big tree big tree", {"big tree"}, "{big tree} {big tree}"},
      {"tree tree", {"tree "}, "{tree }tree"},
      {"aaaa", {"aa"}, "{aa}{aa}"},
      {"aaa", {"aa"}, "{aa}a"},
      {"", {"tree"}, ""},
      {"tr", {"tree"}, "tr"},
      {"tree\0src=tree\0tree"s, {"tree"}, "{tree}\0src=tree\0{tree}"s},
      {"<td border=\"0\">", {"border", "table", "onclick"}, "<td border=\"0\">"},
      {"<table><tr><td>cell</td>", {"cell"}, "<table><tr><td>cell</td>"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words;
    for (const auto& w : c.words)
      words.push_back(expand(text::win(w)));
    const std::string out = highlighted(expand(text::win(c.line)), words, c.whole, c.caseSensitive);
    EXPECT_EQ(text::toUtf8(shorten(out)), c.result) << c.line;
  }
}

// The rules written the plain way, one occurrence at a time.
std::string referenceMarks(std::string_view line, std::string_view word) {
  // Matches are sought in lower-case copies but cut from the line itself, so lowering must keep
  // each byte at its position.
  const std::string lowerLine = text::lowerCase(line);
  const std::string lowerWord = text::lowerCase(word);
  // True when the bytes from begin up to end share at least one with a mark. Touching is not
  // sharing: text that starts right where a mark ends is free to be marked.
  auto inMark = [&](std::size_t begin, std::size_t end) {
    for (const std::string_view mark : {kHighlightOpen, kHighlightClose})
      for (auto at = line.find(mark); at != std::string_view::npos;
           at = line.find(mark, at + mark.size()))
        if (begin < at + mark.size() && end > at)
          return true;
    return false;
  };
  // Judges an occurrence by the text from the last space up to the end of the occurrence. For "<a
  // href=tree" that is "href=tree", a link; for "/usr/tree" the leading slash is enough.
  auto isLink = [](std::string_view context) {
    const auto space = context.rfind(' ');
    if (space != std::string_view::npos)
      context.remove_prefix(space + 1);
    const std::string lower = text::lowerCase(context);
    for (const char* part : {"href", "src", "to:", "target"})
      if (lower.find(part) != std::string::npos)
        return true;
    // The last space may be the final byte of the word itself, as with "tree ", which leaves the
    // context empty; front() must not be called then.
    return !context.empty() && context.front() == '/';
  };
  std::string out;
  std::size_t copied = 0;
  std::size_t contextStart = 0;
  // The scan moves on by the whole word, so matches do not overlap: "aa" in "aaa" gives {aa}a. An
  // empty word would never advance, so the caller has to skip it.
  for (auto pos = lowerLine.find(lowerWord); pos != std::string::npos;
       pos = lowerLine.find(lowerWord, pos + word.size())) {
    const std::size_t end = pos + word.size();
    if (inMark(pos, end))
      continue;
    if (isLink(line.substr(contextStart, end - contextStart))) {
      // Text that made this occurrence a link is not held against the next one. In "<a
      // href=tree.html>tree" the second context starts at ".html", so that occurrence is marked.
      contextStart = end;
      continue;
    }
    out.append(line.substr(copied, pos - copied));
    out.append(kHighlightOpen).append(line.substr(pos, word.size())).append(kHighlightClose);
    copied = end;
  }
  return out.append(line.substr(copied));
}

std::string referenceHighlight(std::string line, const std::vector<std::string>& words, bool whole,
                               bool caseSensitive) {
  for (const auto& word : words) {
    if (word.empty() || IsTag(word) || IsAttribute(word) || IsEvent(word))
      continue;
    if (IsFrameLine(line))
      continue;
    // The flags act here only; referenceMarks then marks matches regardless of case or word ends,
    // apart from links and marks. So "node" as a whole word marks both parts of "node and nodes".
    if (TextContainsWord(word, line, whole, caseSensitive))
      line = referenceMarks(line, word);
  }
  return line;
}

TEST(HighlightTable, RandomLinesMatchThePlainRules) {
  // Link words come whole and in fragments such as "tar", and braces add marks that may be
  // unpaired. The NUL needs the s suffix, since a plain literal would end at it and add nothing.
  const std::vector<std::string> pieces = {"a",
                                           "A",
                                           "b",
                                           "e",
                                           " ",
                                           "/",
                                           "href",
                                           "HREF",
                                           "src",
                                           "to:",
                                           "TO:",
                                           "tar",
                                           "target",
                                           "<",
                                           ">",
                                           "=",
                                           "\"",
                                           "low",
                                           "Yel",
                                           "ow",
                                           "\0"s,
                                           "{",
                                           "}",
                                           text::win("д"),
                                           text::win("Д"),
                                           "n>",
                                           "</"};
  const std::vector<std::string> wordPieces = {"a", "A", "b", "e", "low", "/",
                                               " ", "n", ">", "<", "o",   text::win("д")};
  // The fixed seed repeats the same lines on each run with one standard library; the distributions
  // may give other values under another.
  std::mt19937 random(20240611);
  auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  auto count = [&](int most) { return std::uniform_int_distribution<int>(1, most)(random); };
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    for (int n = count(30); n > 0; --n)
      line += pick(pieces);
    line = expand(line);
    std::vector<std::string> words(static_cast<std::size_t>(count(3)));
    for (auto& word : words)
      for (int n = count(3); n > 0; --n)
        word += pick(wordPieces);
    // Steps of two and three bring up all four pairs of flags within the first four rounds.
    const bool whole = round % 2 == 0;
    const bool caseSensitive = round % 3 == 0;
    ASSERT_EQ(shorten(highlighted(line, words, whole, caseSensitive)),
              shorten(referenceHighlight(line, words, whole, caseSensitive)))
        << "line " << shorten(line) << " first word " << words[0];
  }
}

double secondsToHighlight(const std::string& line, const std::vector<std::string>& words) {
  const auto start = std::chrono::steady_clock::now();
  const std::string out = highlighted(line, words, false, false);
  // The line must have grown, or the time would be that of a line left unmarked.
  EXPECT_GT(out.size(), line.size());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Work that grows with the square of the line takes many minutes here;
// linear work half a second. The bound leaves room for sanitizers and load.
TEST(HighlightTable, TwoMillionCharactersWithoutSpacesTakeLittleTime) {
  // 200,000 copies of ten letters give as many matches for "z", and with no space and no link word
  // the context of each reaches back to the start of the line.
  std::string line;
  while (line.size() < 2'000'000)
    line += "abcdefghiz";
  EXPECT_LT(secondsToHighlight(line, {"z", "low"}), 15.0);
  // Two million equal letters stand before a word of 20,000 more and a b: comparing afresh at each
  // position would take about 40 billion steps, for a single match at the end.
  const std::string same(2'000'000, 'a');
  const std::string longWord = std::string(20'000, 'a') + "b";
  EXPECT_LT(secondsToHighlight(same + longWord, {longWord}), 15.0);
}

} // namespace
} // namespace ql::search
