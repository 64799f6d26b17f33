#pragma once

#include "core/catalogue/tree_list.h"
#include "core/files/base_path.h"
#include "core/search/text_search.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ql::search {

// The radio buttons of the search dialog, numbered as the mode memory keeps
// them.
enum class SearchMode : int { ExactPhrase = 1, AllWords = 2, AnyWord = 3 };

// What one run looks for; texts are Windows-1251, already reduced when the
// similar-words option is on.
struct SearchCriteria {
  SearchMode mode = SearchMode::ExactPhrase;
  bool titlesOnly = true;
  bool wholeWords = false;
  bool caseSensitive = false; // the effective option: checked and enabled
  std::string phrase;         // exact-phrase mode
  std::vector<std::string> words;
};

// The criteria compiled once per run. Matching is const and thread-safe;
// each thread brings its own scratch buffers.
class ArticleMatcher {
public:
  // A thread holds at most this much of an article (and a needle's length
  // more); a larger file is read in pieces.
  static constexpr std::size_t kPieceSize = 4u << 20;

  ArticleMatcher(const SearchCriteria& criteria, std::filesystem::path baseDir,
                 std::size_t pieceSize = kPieceSize);

  struct Scratch {
    std::string text;
    std::vector<NeedleScan> scans;
  };

  bool titlesOnly() const { return titlesOnly_; }
  bool MatchTitle(std::string_view title) const;
  // The article file's bytes, judged line by line.
  bool MatchText(std::string_view text) const;
  // By title, or by the file: a missing file never matches.
  bool Match(std::string_view title, std::string_view fileName, Scratch& scratch) const;

private:
  SearchMode mode_;
  bool titlesOnly_;
  bool wholeWords_;
  bool caseSensitive_;
  std::vector<Needle> needles_; // the phrase alone, or the words
  files::BaseFolder base_;
  std::size_t pieceSize_;
  std::size_t overlap_ = 1; // the longest needle and the byte before it
};

bool MatchArticle(const TreeNode& article, const SearchCriteria& criteria,
                  const std::filesystem::path& baseDir);

} // namespace ql::search
