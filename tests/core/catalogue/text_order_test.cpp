#include "core/catalogue/job_steps.h"
#include "core/catalogue/text_order.h"
#include "support/random_text.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ql {
namespace {

std::vector<TreeNode*> stableSorted(std::vector<TreeNode*> nodes, bool ascending) {
  std::stable_sort(nodes.begin(), nodes.end(), [&](TreeNode* a, TreeNode* b) {
    return ascending ? a->value(ColTitle) < b->value(ColTitle)
                     : b->value(ColTitle) < a->value(ColTitle);
  });
  return nodes;
}

std::vector<TreeNode*> topNodes(const TreeList& list) {
  std::vector<TreeNode*> nodes;
  for (int i = 0; i < list.topCount(); ++i)
    nodes.push_back(list.top(i));
  return nodes;
}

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
    }
    const std::vector<TreeNode*> nodes = topNodes(list);
    for (const bool ascending : {true, false}) {
      std::vector<TreeNode*> sorted = nodes;
      StableSortByText(sorted.data(), sorted.data() + sorted.size(), ColTitle, ascending);
      ASSERT_EQ(sorted, stableSorted(nodes, ascending))
          << "round " << round << " ascending " << ascending;
    }
  }
}

// Long lists are split into runs by sampled values and sorted on several
// threads: runs cut through a crowd of equal values, all values alike, few
// distinct ones, already sorted or reversed input must all keep ties in
// their order.
TEST(StableSortByText, LongListsOnSeveralThreadsKeepTheStableOrder) {
  struct Case {
    const char* name;
    std::size_t count;
    std::function<std::string(std::size_t, std::mt19937&)> value;
  };
  const std::string alphabet = std::string("abAB\xE0\xC0 ") + std::string(1, '\0');
  const std::vector<Case> cases = {
      {"random", 70000,
       [&](std::size_t, std::mt19937& r) { return test::RandomText(r, alphabet, r() % 12); }},
      {"all equal", 40000, [](std::size_t, std::mt19937&) { return std::string("same"); }},
      {"three values", 50000,
       [](std::size_t, std::mt19937& r) { return std::string(1 + r() % 3, 'x'); }},
      {"ascending", 40000, [](std::size_t i, std::mt19937&) { return std::to_string(100000 + i); }},
      {"descending", 40000,
       [](std::size_t i, std::mt19937&) { return std::to_string(200000 - i); }},
      {"words", 50000,
       [](std::size_t, std::mt19937& r) {
         // Like titles: a few long words, so that many values tie for
         // their first 8, 16 or 24 bytes and more.
         static const char* const words[] = {"programming",        "threads",   "in",
                                             "for beginners",      "databases", "a",
                                             "memory and pointers"};
         std::string value;
         for (std::size_t w = 1 + r() % 6; w > 0; --w)
           value += std::string(words[r() % std::size(words)]) + ' ';
         return value;
       }},
      {"one crowd", 60000,
       [](std::size_t i, std::mt19937& r) {
         return i % 10 == 0 ? std::to_string(r() % 1000) : std::string("500");
       }},
  };
  std::mt19937 random(11);
  for (const Case& c : cases) {
    TreeList list;
    for (std::size_t i = 0; i < c.count; ++i)
      list.appendTop()->setValue(ColTitle, c.value(i, random));
    const std::vector<TreeNode*> nodes = topNodes(list);
    for (const bool ascending : {true, false})
      for (const unsigned threads : {2U, 3U, 7U}) {
        std::vector<TreeNode*> sorted = nodes;
        StableSortByText(sorted.data(), sorted.data() + sorted.size(), ColTitle, ascending,
                         threads);
        ASSERT_EQ(sorted, stableSorted(nodes, ascending))
            << c.name << " ascending " << ascending << " threads " << threads;
      }
  }
}

// Each ordered node carries its node's values, where they lie and how
// many, so that a list can share them without reading the node: in one run
// and in many, from nodes of one to five values, and none for a text
// without a node.
TEST(StableTextOrder, OrderedNodesCarryTheirNodesValues) {
  std::mt19937 random(3);
  for (const std::size_t count : {50U, 30000U}) {
    TreeList list;
    for (std::size_t i = 0; i < count; ++i) {
      TreeNode* node = list.appendTop();
      for (int column = 0; column <= static_cast<int>(i % 5); ++column)
        node->setValue(column, test::RandomText(random, "ab", 1 + random() % 12));
    }
    std::vector<TextToOrder> texts;
    for (const TreeNode* node : topNodes(list))
      texts.emplace_back(node->value(ColTitle), node);
    texts.emplace_back("no node", nullptr);
    const std::span<const TextToOrder> whole(texts);
    const std::vector<OrderedNode> order = StableTextOrder({&whole, 1}, true, 4);
    ASSERT_EQ(order.size(), count + 1);
    for (const OrderedNode& ordered : order) {
      const TreeValues expected =
          ordered.node != nullptr ? ordered.node->values() : TreeValues(nullptr, 0);
      ASSERT_EQ(ordered.values().data(), expected.data()) << count;
      ASSERT_EQ(ordered.values().size(), expected.size()) << count;
    }
  }
}

// A caller that makes the texts in pieces from a larger list may preset
// the splitters from that list and group pieces as it makes them: samples
// spread over the texts, crowded in a few, all alike, from a list three
// times as long, or too few to split by; every piece grouped early, some,
// none, one grouped from a shorter span than the pieces give later, or
// each grouped from a copy whose tags differ. Any of them leaves the order
// and the tags as a stable sort has them, in steps run in the background.
TEST(TextOrderSteps, PresetSplittersLeaveTheStableOrder) {
  static const char* const words[] = {"threads", "in", "for beginners", "databases", "a"};
  std::mt19937 random(17);
  TreeList list;
  for (int i = 0; i < 30000; ++i) {
    std::string value;
    for (std::size_t w = 1 + random() % 5; w > 0; --w)
      value += std::string(words[random() % std::size(words)]) + ' ';
    list.appendTop()->setValue(ColTitle, value);
  }
  const std::vector<TreeNode*> nodes = topNodes(list);
  std::vector<TextToOrder> texts;
  for (std::size_t i = 0; i < nodes.size(); ++i)
    texts.emplace_back(nodes[i]->value(ColTitle), nodes[i], static_cast<int>(i));
  TextOrderSteps::Pieces pieces;
  for (std::size_t from = 0; from < texts.size();) {
    const std::size_t size = std::min<std::size_t>(random() % 3000, texts.size() - from);
    pieces.emplace_back(texts.data() + from, size);
    from += size;
  }

  using LeadingAt = std::function<TextToOrder::Leading(std::size_t)>;
  struct Preset {
    const char* name;
    std::size_t of;
    LeadingAt leadingAt;
  };
  const std::vector<Preset> presets = {
      {"spread", texts.size(), [&](std::size_t i) { return texts[i].leading; }},
      {"crowded", texts.size(), [&](std::size_t i) { return texts[i % 40].leading; }},
      {"alike", texts.size(), [&](std::size_t) { return texts[0].leading; }},
      {"longer list", 3 * texts.size(),
       [&](std::size_t i) {
         return i % 3 == 0 ? texts[i / 3].leading : TextToOrder("other", nullptr).leading;
       }},
      {"too few", 100, [&](std::size_t i) { return texts[i].leading; }},
  };
  // Before: each piece handed over before the splitters are set, which
  // groups none.
  enum class Early { All, Some, None, Stale, Copied, Before };

  for (const Preset& preset : presets)
    for (const Early early :
         {Early::All, Early::Some, Early::None, Early::Stale, Early::Copied, Early::Before})
      for (const bool ascending : {true, false}) {
        TextOrderSteps order([&] { return pieces; }, ascending, 4);
        if (early == Early::Before) {
          for (std::size_t p = 0; p < pieces.size(); ++p)
            ASSERT_FALSE(order.groupPiece(p, pieces[p]));
        }
        EXPECT_FALSE(order.splittersSet());
        order.presetSplitters(preset.of, preset.leadingAt, pieces.size());
        // Too few to split: nothing is grouped early.
        const bool split = std::string_view(preset.name) != "too few";
        ASSERT_EQ(order.splittersSet(), split) << preset.name;
        std::vector<std::vector<TextToOrder>> copies;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
          if (early == Early::Copied) {
            copies.emplace_back(pieces[p].begin(), pieces[p].end());
            for (TextToOrder& text : copies.back())
              text.tag = -1;
            order.groupPiece(p, copies.back());
          }
          if (early == Early::All || (early == Early::Some && p % 2 == 0)) {
            ASSERT_EQ(order.groupPiece(p, pieces[p]), split);
          }
          if (early == Early::Stale && !pieces[p].empty())
            order.groupPiece(p, pieces[p].first(pieces[p].size() - 1));
        }
        std::vector<JobStep> steps;
        order.appendTo(steps);
        BackgroundSteps(std::move(steps)).finish();
        std::vector<TreeNode*> sorted;
        for (const OrderedNode& ordered : order.take()) {
          ASSERT_GE(ordered.tag, 0);
          ASSERT_EQ(ordered.node, nodes[static_cast<std::size_t>(ordered.tag)]);
          sorted.push_back(const_cast<TreeNode*>(ordered.node));
        }
        ASSERT_EQ(sorted, stableSorted(nodes, ascending))
            << preset.name << " early " << static_cast<int>(early) << " ascending " << ascending;
      }
}

} // namespace
} // namespace ql
