/*
 * Decides whether one article meets the search criteria, by its title or by the text of its file.
 * The constructor turns the criteria into a list of terms and prepares a needle from each. Match
 * then picks the source and hands it to MatchTitle or MatchText, which combine the terms by the
 * same mode.
 */
#include "search/match.h"

#include "search/article_file.h"

namespace ql::search {

ArticleMatcher::ArticleMatcher(const SearchCriteria& criteria, std::filesystem::path baseDir)
    : mode_(criteria.mode), titlesOnly_(criteria.titlesOnly), wholeWords_(criteria.wholeWords),
      caseSensitive_(criteria.caseSensitive), baseDir_(std::move(baseDir)) {
  // An exact phrase becomes the single term, so front() in both match methods has an element in
  // this mode.
  if (mode_ == SearchMode::ExactPhrase)
    terms_.push_back(criteria.phrase);
  else
    terms_ = criteria.words;
  for (const auto& term : terms_)
    needles_.emplace_back(term, wholeWords_, caseSensitive_);
}

bool ArticleMatcher::MatchTitle(std::string_view title) const {
  auto contains = [&](const std::string& term) {
    return TextContainsWord(term, title, wholeWords_, caseSensitive_);
  };
  switch (mode_) {
  case SearchMode::ExactPhrase:
    return contains(terms_.front());
  case SearchMode::AllWords:
    // An empty term list passes here, while AnyWord fails with one.
    for (const auto& term : terms_)
      if (!contains(term))
        return false;
    return true;
  case SearchMode::AnyWord:
    for (const auto& term : terms_)
      if (contains(term))
        return true;
    return false;
  }
  return false;
}

bool ArticleMatcher::MatchText(std::string_view text) const {
  switch (mode_) {
  case SearchMode::ExactPhrase:
    return needles_.front().FoundInSomeLine(text);
  case SearchMode::AllWords:
    // Each needle scans the text on its own, so the words may stand on different lines.
    for (const auto& needle : needles_)
      if (!needle.FoundInSomeLine(text))
        return false;
    return true;
  case SearchMode::AnyWord:
    for (const auto& needle : needles_)
      if (needle.FoundInSomeLine(text))
        return true;
    return false;
  }
  return false;
}

bool ArticleMatcher::Match(std::string_view title, std::string_view fileName,
                           Scratch& scratch) const {
  if (titlesOnly_)
    return MatchTitle(title);
  // A file that cannot be read counts as no match, and its title is not consulted.
  if (!ReadArticleFile(baseDir_, fileName, scratch.text))
    return false;
  return MatchText(scratch.text);
}

bool MatchArticle(const TreeNode& article, const SearchCriteria& criteria,
                  const std::filesystem::path& baseDir) {
  const ArticleMatcher matcher(criteria, baseDir);
  ArticleMatcher::Scratch scratch;
  return matcher.Match(article.value(ColTitle), article.value(ColFileName), scratch);
}

} // namespace ql::search
