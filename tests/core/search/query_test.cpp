/*
 * Pins down how a query is prepared for a search: which bytes make up words, which words are
 * dropped and what stem a word is cut to. The functions work on Windows-1251 bytes, so the UTF-8
 * literals pass through win() on the way in and toUtf8() on the way out. The tables hold exact
 * results, odd stems such as "тол" for "стол" included, so a changed rule shows as a failing row.
 */
#include "core/search/query.h"
#include "core/text/cp1251.h"

#include <gtest/gtest.h>

namespace ql::search {
namespace {

using text::toUtf8;
using text::win;

std::vector<std::string> splitUtf8(const std::string& query) {
  std::vector<std::string> words;
  for (const auto& w : SplitQuery(win(query)))
    words.push_back(toUtf8(w));
  return words;
}

TEST(ReduceWordForm, ExamplesOfTheRules) {
  // Both ends are cut, so a stem need not begin where its word does: "программирования" loses
  // "про" as well as its ending. Capitals and outer spaces go too, and "аеио" shows that nothing
  // at all may be left.
  const std::pair<const char*, const char*> cases[] = {
      {"Компоненты", "компонент"},
      {"компонентов", "компонент"},
      {"базы", "баз"},
      {"данных", "да"},
      {"программирования", "грамм"},
      {"переписывается", "пис"},
      {"работаешь", "работаеш"},
      {"деревянного", "деревянн"},
      {"стол", "тол"},
      {"loading", "load"},
      {"printed", "print"},
      {"strings", "str"},
      {"аеио", ""},
      {"  Базы  ", "баз"},
      {"", ""},
  };
  for (const auto& [word, stem] : cases)
    EXPECT_EQ(toUtf8(ReduceWordForm(win(word))), stem) << word;
}

TEST(ReduceWordForm, PhraseChangesOnlyAtItsEnds) {
  // "базы" keeps its ending because it is not at the end of the phrase. "данных" shrinks to "д"
  // here, though it gives "да" when it stands alone.
  EXPECT_EQ(toUtf8(ReduceWordForm(win("базы данных"))), "базы д");
  // Both passes strip a prefix: "по", then "ис".
  EXPECT_EQ(toUtf8(ReduceWordForm(win("Поиск Компонентов"))), "к компонент");
}

TEST(ReduceWordForm, ListMembershipIsASubstringOfTheListText) {
  // " с" is no ending, but the list text "... ём ся ..." holds it.
  EXPECT_EQ(toUtf8(ReduceWordForm(win("кот с"))), "кот");
  // The space is a member of "й ь s" too.
  EXPECT_EQ(toUtf8(ReduceWordForm(win("база я"))), "баз");
}

TEST(IsSignificantWord, OneCharacterAndShortStopWords) {
  // Stop words are known in any letter case but only as the whole text, so "and." and "иили" pass.
  // The empty word passes as well; a caller who wants none must drop it.
  const std::pair<const char*, bool> cases[] = {
      {"x", false},  {"и", false},  {"ИЛИ", false}, {"And", false}, {"on", false},  {"по", false},
      {"на", false}, {"or", false}, {"ab", true},   {"иили", true}, {"and.", true}, {"", true},
  };
  for (const auto& [word, significant] : cases)
    EXPECT_EQ(IsSignificantWord(win(word)), significant) << word;
}

TEST(SplitQuery, DropsStopWordsRepeatsAndNonWordCharacters) {
  // "базы" repeats "Базы" in another letter case, and the first spelling is the one kept.
  EXPECT_EQ(splitUtf8("или Базы и данные, базы"), (std::vector<std::string>{"Базы", "данные"}));
  // The plus sign vanishes without ending the word, so "a+b" becomes "ab", while "c" is dropped as
  // a single character.
  EXPECT_EQ(splitUtf8("a+b c"), (std::vector<std::string>{"ab"}));
  EXPECT_EQ(splitUtf8("   "), std::vector<std::string>{});
  EXPECT_EQ(splitUtf8("Ёлка ёЛКА file.txt my_var x-y"),
            (std::vector<std::string>{"Ёлка", "file.txt", "my_var", "x-y"}));
  // Only a space ends a word: a tab is dropped like any non-word character.
  EXPECT_EQ(splitUtf8("один\tдва"), (std::vector<std::string>{"одиндва"}));
}

TEST(IsWordChar, TheWordCharacterTable) {
  for (const char c : std::string("-._09AZaz"))
    EXPECT_TRUE(IsWordChar(c)) << c;
  for (const char c : win("ЁёАяЖж"))
    EXPECT_TRUE(IsWordChar(c));
  // The length is passed because the text holds a NUL, where a plain C string would end.
  for (const char c : std::string(" ,+/<>\"\t\r\n\0", 12))
    EXPECT_FALSE(IsWordChar(c)) << int(c);
  // Letters of the code page outside the Russian alphabet, such as "Ђ", are not word characters.
  for (const char c : win("ЂЋџ№«»—"))
    EXPECT_FALSE(IsWordChar(c));
}

} // namespace
} // namespace ql::search
