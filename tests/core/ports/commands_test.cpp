#include "core/ports/commands.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace ql {
namespace {

TEST(CommandTableTest, EveryCommandHasOneRowFoundByItsName) {
  std::set<std::string> names;
  for (const CommandInfo& info : CommandTable()) {
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
    EXPECT_EQ(&CommandInfoOf(info.id), &info);
    EXPECT_EQ(CommandNamed(info.name), info.id) << info.name;
    EXPECT_STRNE(info.hint, "") << info.name;
  }
  EXPECT_EQ(names.size(), kCommandCount);
  EXPECT_EQ(CommandNamed("acNone"), std::nullopt);
  EXPECT_EQ(CommandNamed("AppExit"), std::nullopt);
}

} // namespace
} // namespace ql
