/*
 * Splits a query into distinct significant words and reduces words to stems by fixed rules. All
 * texts are compared as Windows-1251, so the Russian lists are converted once and shared.
 * Splitting and reducing are separate steps; `SplitQuery` leaves the word forms as typed.
 */
#include "core/search/query.h"

#include "core/text/cp1251.h"
#include "core/text/title_key.h"

namespace ql::search {
namespace {

// The word lists, converted to Windows-1251 once.
struct Lists {
  std::string stopWords[9];
  std::string vowels = text::win("аеёиоуыэюяaeiou");
  std::string finalLetters = text::win("й ь s");
  std::string endings3 = text::win("енн овл евл ённ анн ост ест");
  std::string endings2 =
      text::win("ам ям ом ем ин ём ся ет ит ут ют ат ят ыв ив ев ан ян ов ев ог ег ир ер ых "
                "ок ющ ущ er ed");
  std::string prefix4 = text::win("пере");
  std::string prefixes3 = text::win("при рас пре про под");
  std::string prefixes2 = text::win("на за ис из до по вы во со");
  std::string prefixes1 = text::win("в с");
  std::string reflexive = text::win("ся");

  Lists() {
    const char* words[] = {"и", "в", "с", "или", "or", "and", "на", "по", "on"};
    for (int i = 0; i < 9; ++i)
      stopWords[i] = text::win(words[i]);
  }
};

const Lists& lists() {
  static const Lists instance;
  return instance;
}

// Membership in a list text: the characters occur somewhere in it as one
// text, so "м " counts as a member of "ам ям".
bool occursIn(std::string_view part, std::string_view list) {
  return list.find(part) != std::string_view::npos;
}

// The length is tested on entry only, so the loop itself may go below three letters.
void dropTrailingVowels(std::string& w) {
  if (w.size() <= 3)
    return;
  while (!w.empty() && occursIn(std::string_view(&w.back(), 1), lists().vowels))
    w.pop_back();
}

// Order matters, since each step works on what the one before left. "книгами" loses "и", then
// "ам", and gives "книг", as "книга" does.
void reduceOnce(std::string& w) {
  const Lists& l = lists();
  auto endsWith = [&w](std::string_view tail) { return std::string_view(w).ends_with(tail); };
  // `w` must hold at least `n` characters; the size tests before each call see to that.
  auto last = [&w](std::size_t n) { return std::string_view(w).substr(w.size() - n); };
  auto first = [&w](std::size_t n) { return std::string_view(w).substr(0, n); };

  if (w.size() > 3 && endsWith(l.reflexive))
    w.resize(w.size() - 2);
  if (w.size() > 4 && endsWith("ing"))
    w.resize(w.size() - 3);
  dropTrailingVowels(w);
  if (w.size() > 3 && occursIn(last(1), l.finalLetters))
    w.pop_back();
  // Checked again because the steps above may have uncovered this ending.
  if (w.size() > 3 && endsWith(l.reflexive))
    w.resize(w.size() - 2);
  // Two, not three: the first letter of the ending stays.
  while (w.size() > 3 && occursIn(last(3), l.endings3))
    w.resize(w.size() - 2);
  while (w.size() > 3 && occursIn(last(2), l.endings2))
    w.resize(w.size() - 2);
  dropTrailingVowels(w);
  // Several prefixes can go in one pass, longest first; each size test leaves at least one letter.
  if (w.size() > 4 && first(4) == l.prefix4)
    w.erase(0, 4);
  if (w.size() > 3 && occursIn(first(3), l.prefixes3))
    w.erase(0, 3);
  if (w.size() > 2 && occursIn(first(2), l.prefixes2))
    w.erase(0, 2);
  if (w.size() > 1 && occursIn(first(1), l.prefixes1))
    w.erase(0, 1);
}

} // namespace

bool IsWordChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  return c == '-' || c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z') || b == 0xA8 || b == 0xB8 || b >= 0xC0;
}

bool IsSignificantWord(std::string_view word) {
  if (word.size() == 1)
    return false;
  // The longest stop words have three letters, so longer words skip the lookup.
  if (word.size() <= 3) {
    const std::string lower = text::lowerCase(word);
    for (const auto& stop : lists().stopWords)
      if (lower == stop)
        return false;
  }
  return true;
}

std::vector<std::string> SplitQuery(std::string_view text) {
  std::vector<std::string> words;
  if (text::trimmed(text).empty())
    return words;
  std::string current;
  // Keeps the first spelling of a word and skips repeats that differ only in letter case.
  auto finish = [&] {
    const std::string_view word = text::trimmed(current);
    if (!word.empty() && IsSignificantWord(word)) {
      bool known = false;
      for (const auto& w : words)
        known = known || text::sameTextIgnoringCase(w, word);
      if (!known)
        words.emplace_back(word);
    }
    current.clear();
  };
  // In "C++ код" the plus signs vanish, the single "C" is not significant, and only "код" remains.
  for (const char c : text) {
    if (c == ' ')
      finish();
    else if (IsWordChar(c))
      current += c;
  }
  // The last word has no space after it to end it.
  finish();
  return words;
}

std::string ReduceWordForm(std::string_view word) {
  std::string w = text::lowerCase(text::trimmed(word));
  // The second pass catches endings and prefixes that the first one laid bare.
  reduceOnce(w);
  reduceOnce(w);
  return w;
}

} // namespace ql::search
