#pragma once

#include "core/catalogue/job_steps.h"
#include "core/catalogue/text_order.h"
#include "core/catalogue/tree_list.h"
#include "core/forms/search_dialog.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ql::search {

class ArticleMatcher;

// What a run knows of an article before it walks the tree.
enum Answer : unsigned char { kPassedOver, kCandidate, kMissed, kFound };

bool CategoryChecked(const SearchDialog& dialog, std::string_view title);

// Judges the articles of the checked categories in parts on the workers,
// in the order a run meets them, while the run walks them: which it looks
// at by their mark and, with `titles`, which of those it finds, with their
// values of a sort column read while the article is at hand. The workers
// then put all found ones in order while the run still walks: a run that
// meets every article takes that order as it is.
class ArticleJudge {
public:
  // `sortColumn` is -1 for none; `threads` bounds the parts (0: all cores).
  ArticleJudge(const TreeList& tree, const SearchDialog& dialog, const ArticleMatcher* titles,
               int sortColumn, bool ascending, unsigned threads);

  std::size_t count() const { return answers_.size(); }
  // The answer for the i-th article, asked for in order.
  unsigned char answer(std::size_t i) {
    if (i >= readyEnd_)
      waitForPartOf(i);
    return answers_[i];
  }
  // Without titles, the candidates (judged by mark only), in order.
  std::vector<const TreeNode*> candidates();
  // The found articles among the first `met`, in the stable order of their
  // values of the sort column when there is one, else in the run's order,
  // each tagged with its icon (MarkImageIndex).
  std::vector<OrderedNode> foundInOrder(std::size_t met);

private:
  // Without a sort column the picks, else each found one's value: the
  // articles judged candidates or found, in their order.
  struct Part {
    std::vector<OrderedNode> picked; // tagged with their icons
    std::vector<TextToOrder> texts;
  };

  std::size_t partStart(std::size_t part) const { return count() * part / parts_.size(); }
  void judge(unsigned part);
  // How many of part `index`'s picks lie before article `met`.
  std::size_t picksBefore(std::size_t index, std::size_t met) const;
  // Each part's texts of its found articles before `met`.
  TextOrderSteps::Pieces textsBefore(std::size_t met) const;
  // The index in subs_ of the subcategory that holds the i-th article of
  // the checked categories, and that article.
  std::size_t subOf(std::size_t i) const;
  const TreeNode& articleAt(std::size_t i) const;
  void waitForPartOf(std::size_t i);
  // Groups the texts of parts that ended before the order's splitters
  // were there, on a thread that judges; else the order would group them
  // while every worker waits for it.
  void groupLeftOvers();

  const SearchDialog& dialog_;
  const ArticleMatcher* titles_;
  int sortColumn_;
  bool ascending_;
  std::vector<const TreeNode*> subs_; // of the checked categories
  std::vector<std::size_t> starts_;   // each one's first article; the count last
  std::vector<unsigned char> answers_;
  std::vector<Part> parts_;
  std::size_t readyEnd_ = 0; // answers before it are known
  unsigned nextPart_ = 0;
  std::unique_ptr<TextOrderSteps> order_; // of all found ones
  // Set for each part that ended before the splitters were there.
  std::unique_ptr<std::atomic<bool>[]> ungrouped_;
  std::unique_ptr<BackgroundSteps> job_;
};

} // namespace ql::search
