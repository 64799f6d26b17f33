#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ql::pages {

// One row of the fixed page table (TTitleImageHint); Windows-1251 texts.
struct FixedPage {
  std::string title;
  std::string keywords; // comma-separated search words for the keywords meta line
  std::string file;     // the page's file name in the archive folder
};

// The 14 fixed pages: all articles, the eleven categories, the authors list
// and the authors rating (which share one file).
const std::vector<FixedPage>& FixedPageTable();

// Row titles the commands use, Windows-1251.
const std::string& AllArticlesTitle();
const std::string& AllAuthorsTitle();
const std::string& AuthorsRatingTitle();

// The keyword lists in UTF-8, one per row.
const std::vector<std::string_view>& PageKeywordLists();

// The page file of a title (letter case ignored, not trimmed);
// "_temp_.html" for a title not in the table.
std::string FindPageFile(std::string_view title);
// The keyword list of a title; row 0's list for a title not in the table.
const std::string& FindPageKeywords(std::string_view title);
// The title of the first row whose page file is the name part of `path`
// (letter case ignored); empty when none.
std::string FindPageTitleByFile(std::string_view path);

} // namespace ql::pages
