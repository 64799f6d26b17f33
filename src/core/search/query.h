#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ql::search {

// The characters that can form a word: "-", ".", digits, Latin letters,
// "_" and the Russian letters of Windows-1251 (Ё, ё, А..я).
bool IsWordChar(char c);

// False for one-character words and for the short stop words.
bool IsSignificantWord(std::string_view word);

// The significant words of a query in order of first appearance, each once
// (letter case ignored). Non-word characters are dropped without ending a
// word; only a space ends one.
std::vector<std::string> SplitQuery(std::string_view text);

// The rule-based stem of a Russian or English word form (lower case). Also
// applied to whole phrases, where only the ends of the phrase change.
std::string ReduceWordForm(std::string_view word);

} // namespace ql::search
