#include "core/catalogue/text_order.h"
#include "support/random_text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace ql {
namespace {

// Lists long enough for the radix passes, with values that tie for one,
// many or all 8-byte pieces, end inside a piece, differ only in trailing
// NULs or run alike past the depth where whole values are compared.
TEST(StableSortByText, SameOrderAsAStableSortOfTheValues) {
  const std::string alphabet = std::string("aAb\xFF\x80 ") + std::string(1, '\0');
  std::mt19937 random(5);
  for (int round = 0; round < 60; ++round) {
    TreeList list;
    const std::size_t count = 40 + random() % 3000;
    const std::string shared = test::RandomText(random, alphabet, (round % 6) * 60);
    for (std::size_t i = 0; i < count; ++i) {
      std::string value = test::RandomText(random, alphabet, random() % 20);
      if (random() % 2 == 0)
        value = shared + value;
      list.appendTop()->setValue(ColTitle, value);
      list.top(static_cast<int>(i))->data = static_cast<std::int32_t>(i);
    }
    std::vector<TreeNode*> nodes;
    for (int i = 0; i < list.topCount(); ++i)
      nodes.push_back(list.top(i));
    for (const bool ascending : {true, false}) {
      std::vector<TreeNode*> expected = nodes;
      std::stable_sort(expected.begin(), expected.end(), [&](TreeNode* a, TreeNode* b) {
        return ascending ? a->value(ColTitle) < b->value(ColTitle)
                         : b->value(ColTitle) < a->value(ColTitle);
      });
      std::vector<TreeNode*> sorted = nodes;
      StableSortByText(sorted.data(), sorted.data() + sorted.size(), ColTitle, ascending);
      ASSERT_EQ(sorted, expected) << "round " << round << " ascending " << ascending;
    }
  }
}

} // namespace
} // namespace ql
