/*
 * Feeds page beginnings to DeclaredCharset and compares the charset name it finds, using a
 * parameterized test for the forms of markup and a separate one for how far the search reaches.
 */
#include "core/viewer/page_charset.h"

#include <gtest/gtest.h>

namespace {

// A page and the name expected from it; an empty name means that none is declared.
struct CharsetCase {
  const char* page;
  const char* charset;
};

class DeclaredCharsetTest : public testing::TestWithParam<CharsetCase> {};

TEST_P(DeclaredCharsetTest, FindsWhatThePageNames) {
  EXPECT_EQ(ql::DeclaredCharset(GetParam().page), GetParam().charset);
}

// Names come back in lower case, with or without quotes or blanks around "=". The UTF-8 byte order
// mark outranks the meta tag: the page that has both gives "utf-8", not "windows-1251".
INSTANTIATE_TEST_SUITE_P(
    Pages, DeclaredCharsetTest,
    testing::Values(
        CharsetCase{"<html><head><title>x</title></head></html>", ""},
        CharsetCase{
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
            "windows-1251"},
        CharsetCase{"<META HTTP-EQUIV=Content-Type CONTENT=\"text/html; CHARSET=KOI8-R\">",
                    "koi8-r"},
        CharsetCase{"<meta charset = 'UTF-8'>", "utf-8"},
        CharsetCase{"\xEF\xBB\xBF<html><meta charset=windows-1251>", "utf-8"},
        // A word "charset" without a value, then the real one.
        CharsetCase{"<!-- charset --><meta charset=\"utf-8\">", "utf-8"},
        CharsetCase{"<meta charset=\"\">", ""}));

TEST(DeclaredCharset, LooksOnlyAtTheHead) {
  // The blanks push the tag to offset 1100, so the search has to give up before it gets there.
  const std::string late = std::string(1100, ' ') + "<meta charset=\"utf-8\">";
  EXPECT_EQ(ql::DeclaredCharset(late), "");
}

} // namespace
