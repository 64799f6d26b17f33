/*
 * Decides whether an article fits the search criteria, by its title or by its file. The
 * constructor turns the phrase or the words into needles, and the matching methods only read them.
 * File contents pass through a sliding buffer in the caller's scratch, which carries the buffer
 * and one scan state per needle from piece to piece.
 */
#include "core/search/match.h"

#include "core/search/article_file.h"

#include <algorithm>

namespace ql::search {

ArticleMatcher::ArticleMatcher(const SearchCriteria& criteria, std::filesystem::path baseDir,
                               std::size_t pieceSize)
    : mode_(criteria.mode), titlesOnly_(criteria.titlesOnly), wholeWords_(criteria.wholeWords),
      caseSensitive_(criteria.caseSensitive), base_(std::move(baseDir)),
      pieceSize_(std::max<std::size_t>(pieceSize, 1)) {
  const std::vector<std::string> terms =
      mode_ == SearchMode::ExactPhrase ? std::vector<std::string>{criteria.phrase} : criteria.words;
  // The overlap is the longest needle plus one byte: needles of 4 and 7 bytes give 8.
  for (const auto& term : terms) {
    needles_.emplace_back(term, wholeWords_, caseSensitive_);
    overlap_ = std::max(overlap_, needles_.back().size() + 1);
  }
}

namespace {

// With no needles, all-words mode answers true and the other branch false.
bool titleHoldsWords(SearchMode mode, const std::vector<Needle>& needles, std::string_view title) {
  if (mode == SearchMode::AllWords)
    return std::all_of(needles.begin(), needles.end(),
                       [&](const Needle& needle) { return needle.FirstHitCounts(title); });
  return std::any_of(needles.begin(), needles.end(),
                     [&](const Needle& needle) { return needle.FirstHitCounts(title); });
}

} // namespace

bool ArticleMatcher::MatchTitle(std::string_view title) const {
  // Most searches are a phrase: one needle, reached without the set-up of
  // the loops over words.
  if (mode_ == SearchMode::ExactPhrase)
    return needles_.front().FirstHitCounts(title);
  return titleHoldsWords(mode_, needles_, title);
}

bool ArticleMatcher::MatchText(std::string_view text) const {
  switch (mode_) {
  case SearchMode::ExactPhrase:
    // `front()` is valid here because the constructor adds one needle in phrase mode, even for an
    // empty phrase.
    return needles_.front().FoundInSomeLine(text);
  case SearchMode::AllWords:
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

// Reads the file only when titles are not enough. A file that cannot be opened or read counts as
// no match.
bool ArticleMatcher::Match(std::string_view title, std::string_view fileName,
                           Scratch& scratch) const {
  if (titlesOnly_)
    return MatchTitle(title);
  ArticleFile file(base_, fileName);
  if (!file.isOpen())
    return false;
  // Pieces overlap by the longest needle and the byte before it, so a hit
  // across a boundary is seen whole, with its neighbours, in the next one.
  std::string& piece = scratch.text;
  piece.clear();
  // The scratch still holds the previous article's results, so the scans must start afresh.
  scratch.scans.assign(needles_.size(), NeedleScan{});
  std::uint64_t start = 0;
  for (;;) {
    if (!file.readUpTo(piece, pieceSize_ + overlap_))
      return false;
    for (std::size_t i = 0; i < needles_.size(); ++i) {
      NeedleScan& scan = scratch.scans[i];
      needles_[i].ScanPiece(piece, start, file.ended(), scan);
      // As on a whole text, one word found or one missing ends it early.
      if (mode_ != SearchMode::AllWords && scan.found)
        return true;
      if (mode_ == SearchMode::AllWords && !scan.found && file.ended())
        return false;
    }
    // In the other two modes a hit would have returned inside the loop, so reaching the end means
    // nothing was found.
    if (file.ended())
      return mode_ == SearchMode::AllWords; // every word was found
    if (mode_ == SearchMode::AllWords &&
        std::all_of(scratch.scans.begin(), scratch.scans.end(),
                    [](const NeedleScan& scan) { return scan.found; }))
      return true;
    // Only the overlap is kept for the next round. With a piece size of 100 and an overlap of 8, a
    // full buffer of 108 bytes loses 100, and `start` moves on by 100 to remain the file offset of
    // the first byte kept.
    const std::size_t done = piece.size() - overlap_;
    piece.erase(0, done);
    start += done;
  }
}

bool MatchArticle(const TreeNode& article, const SearchCriteria& criteria,
                  const std::filesystem::path& baseDir) {
  const ArticleMatcher matcher(criteria, baseDir);
  ArticleMatcher::Scratch scratch;
  return matcher.Match(article.value(ColTitle), article.value(ColFileName), scratch);
}

} // namespace ql::search
