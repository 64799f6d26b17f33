#pragma once

#include <string>
#include <string_view>

namespace ql::text {

// Lower case of one Windows-1251 byte: Latin letters and every Cyrillic
// capital of the code page (Ё and the other extra letters included).
char lowerChar(char c);
std::string lowerCase(std::string_view s);

// Removes leading and trailing bytes with codes 0 to 32.
std::string_view trimmed(std::string_view s);
std::string_view trimmedLeft(std::string_view s);
std::string_view trimmedRight(std::string_view s);

// Titles are compared by this key: trimmed, then lower-cased.
std::string titleKey(std::string_view title);

// Case-insensitive equality of two Windows-1251 texts.
bool sameTextIgnoringCase(std::string_view a, std::string_view b);

} // namespace ql::text
