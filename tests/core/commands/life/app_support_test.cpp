/*
 * Checks the ini format in memory and through a file, the name that tells running instances apart,
 * the message a second start shows and the formatting of memory sizes. The tests share no state:
 * the file test writes only into its own temporary folder, and the message test reads what a
 * scripted UI recorded.
 */
#include "core/commands/life/instance.h"
#include "core/files/ini_file.h"
#include "core/forms/system_info_lines.h"
#include "support/life_fakes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

TEST(IniFile, ValuesWithLineBreaksSurviveAFile) {
  test::TempDir dir;
  IniFile ini;
  ini.set("Properties", "cbURLs.Items", "about:blank\nC:\\base\\a.html\r\nx=y");
  ini.setInt("fmQL6Main", "Width", 750);
  ini.save(dir / "form.ini");
  const auto loaded = IniFile::load(dir / "form.ini");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->value("Properties", "cbURLs.Items"), "about:blank\nC:\\base\\a.html\r\nx=y");
  EXPECT_EQ(loaded->intValue("fmQL6Main", "Width", 0), 750);
  // Height was never set, so the fallback passed in comes back.
  EXPECT_EQ(loaded->intValue("fmQL6Main", "Height", -1), -1);
  EXPECT_FALSE(IniFile::load(dir / "missing.ini"));
}

TEST(IniFile, ReadsWindowsLineEndsAndSkipsJunk) {
  const IniFile ini = IniFile::parse("; note\r\n[A]\r\nk=1\r\njunk line\r\nn=x1\r\n");
  EXPECT_EQ(ini.intValue("A", "k", 0), 1);
  EXPECT_EQ(ini.intValue("A", "n", 5), 5) << "not a number";
}

TEST(Instance, OneNamePerUserAndArchive) {
  const auto a = InstanceName("reader", "/srv/base");
  // Both spellings lead to the same folder, so the path has to be normalised before it becomes
  // part of the name.
  EXPECT_EQ(a, InstanceName("reader", "/srv/./base"));
  EXPECT_NE(a, InstanceName("reader", "/srv/other"));
  EXPECT_NE(a, InstanceName("writer", "/srv/base"));
  // A slash in the user name must not reach the instance name.
  EXPECT_EQ(InstanceName("a/b", "/x").find('/'), std::string::npos);
}

TEST(Instance, SecondStartMessage) {
  test::ScriptedUi ui;
  ReportRunningInstance(ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Экземпляр этой программы уже запущен!");
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Information);
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(ui.messages[0].helpTopic, 21);
}

TEST(SystemInfoLines, MemoryWithTheLocaleSeparator) {
  EXPECT_EQ(FormatKilobytes(524288, ","), "524,288 KB");
  // Groups of three are counted from the right and joined by the separator as given, even one
  // outside ASCII: 16384000 becomes 16, 384 and 000.
  EXPECT_EQ(FormatKilobytes(16384000, "\u00a0"), "16\u00a0384\u00a0000 KB");
  EXPECT_EQ(FormatKilobytes(999, ","), "999 KB");
  const auto lines = MakeSystemInfoLines(test::FakeSystem(), ".");
  EXPECT_EQ(lines.windows, "Debian GNU/Linux 12");
  EXPECT_EQ(lines.memory, "524.288 KB");
}

} // namespace
} // namespace ql
