#pragma once

#include <span>
#include <string>
#include <vector>

namespace ql {

// The texts of the information windows, UTF-8.

struct Tip {
  const char* caption;
  std::string text;
};
// The 19 tips of the tips window, in order.
std::span<const Tip> Tips();
// The tip before (step -1) or after (step 1) `index`, wrapping at both ends.
int StepTip(int index, int step);

// The hot keys list and the version's news: one entry per memo line, an
// empty entry between groups.
std::span<const char* const> HotKeyLines();
std::span<const char* const> NewInVersionLines();
std::string JoinLines(std::span<const char* const> lines);

// The contact window: caption and text of each of its three topics.
enum class ContactTopic { BecomeAuthor, ErrorReport, Reviews };
const char* ContactCaption(ContactTopic topic);
const char* ContactText(ContactTopic topic);

struct BetaTester {
  std::string name;
  std::string mail;
};
// The beta testers window's list: placeholders, as the real list is the
// project's to fill.
std::vector<BetaTester> BetaTesters();

} // namespace ql
