#pragma once

#include <optional>
#include <span>
#include <string>

namespace ql::desktop {

// The help pages: a contents page and an anchor "tN" for every help topic
// N of the messages and dialogs.
inline constexpr const char* kHelpContents = "index.html";

struct HelpTopic {
  int topic;
  const char* page;
};
std::span<const HelpTopic> HelpTopics();

// "page.html#tN" for a known topic, the contents for 0; nothing otherwise.
std::optional<std::string> HelpLocation(int topic);

} // namespace ql::desktop
