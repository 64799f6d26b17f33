/*
 * Covers the text clean-up of downloaded pages and the settings the update reads from ini data.
 * CleanPageLines is checked on vectors of lines, so no file is involved. The proxy settings are
 * parsed and serialized as bytes first and then saved and loaded through a temporary folder. The
 * last tests read update settings from an IniFile in memory and build request addresses from a
 * site address and a name.
 */
#include "core/files/ini_file.h"
#include "core/update/clean_page.h"
#include "core/update/proxy_settings.h"
#include "core/update/update_lists.h"
#include "core/update/update_settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ql::update {
namespace {

std::vector<std::string> numbered(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i)
    lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST(CleanPage, EndAndCounterBlocks) {
  struct Case {
    const char* why;
    std::vector<std::string> page;
    std::vector<std::string> cleaned;
  };
  // The marker goes into index 9 and the block is four lines long, so the expected page lacks
  // indices 9 to 12; the end of the erase range, 13, is exclusive.
  auto rambler = numbered(16);
  rambler[9] = "<!-- begin of Rambler -->";
  auto ramblerCleaned = numbered(16);
  ramblerCleaned.erase(ramblerCleaned.begin() + 9, ramblerCleaned.begin() + 13);
  // Indices 2 to 43 go, which is 42 lines including the marker's own. Of 50 lines, 1, 2 and 45 to
  // 50 remain. The marker is found in the middle of its line.
  auto top100 = numbered(50);
  top100[2] = "x begin of Top100 logo x";
  auto top100Cleaned = numbered(50);
  top100Cleaned.erase(top100Cleaned.begin() + 2, top100Cleaned.begin() + 44);
  const std::vector<Case> cases = {
      {"lines after the last </html> go",
       {"<html>", "</html>", "a", "</html> b", "c", ""},
       {"<html>", "</html>", "a", "</html> b"}},
      {"no </html>: the end stays", {"<html>", "a"}, {"<html>", "a"}},
      {"Rambler on line 10: lines 10 to 13", rambler, ramblerCleaned},
      {"Top100: 42 lines", top100, top100Cleaned},
      {"fewer lines than the block: what there is", {"a", "begin of Rambler", "b"}, {"a"}},
      {"case matters", {"</HTML>", "Begin of rambler", "x"}, {"</HTML>", "Begin of rambler", "x"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CleanPageLines(c.page), c.cleaned) << c.why;
}

TEST(ProxyIni, ReadAsWindowsReadsIt) {
  struct Case {
    std::string bytes;
    std::string host;
    std::string port;
    bool use;
  };
  // Section and key names match in any letter case, and blanks around a value are dropped. Only
  // "true", in any case, turns the proxy on: "yes" leaves it off. A missing key or section gives
  // an empty text.
  const std::vector<Case> cases = {
      {"[Proxy]\r\nHost=proxy\r\nPort=3128\r\nUse=TRUE\r\n", "proxy", "3128", true},
      {"[proxy]\r\nhost = p \r\nuse=True\r\n", "p", "", true},
      {"[Proxy]\r\nUse=yes\r\n", "", "", false},
      {"[Other]\r\nHost=x\r\nUse=true\r\n", "", "", false},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    const ProxySettings settings = ParseProxyIni(c.bytes);
    EXPECT_EQ(settings.host, c.host) << c.bytes;
    EXPECT_EQ(settings.port, c.port) << c.bytes;
    EXPECT_EQ(settings.use, c.use) << c.bytes;
  }
  // The port is kept as typed even when it is no number; turning it into one is left to
  // ProxyPortNumber.
  EXPECT_EQ(SerializeProxyIni({"h", "port?", false}),
            "[Proxy]\r\nHost=h\r\nPort=port?\r\nUse=false\r\n");
  // The whole text has to be a number: "80a" does not become 80, and the leading blank in " 81" is
  // enough to fall back to 8080.
  for (const auto& [typed, port] : std::vector<std::pair<std::string, int>>{
           {"3128", 3128}, {"", 8080}, {"80a", 8080}, {"abc", 8080}, {" 81", 8080}})
    EXPECT_EQ(ProxyPortNumber(typed), port) << typed;
}

TEST(ProxyIni, AReadOnlyFileIsReplaced) {
  test::TempDir dir;
  dir.write("Proxy.ini", "[Proxy]\r\nUse=true\r\n");
  // With owner_read as the sole permission, an ordinary user cannot open the file for writing, so
  // a save that simply wrote into it would fail.
  std::filesystem::permissions(dir / "Proxy.ini", std::filesystem::perms::owner_read);
  SaveProxySettings(dir.path(), {"h", "1", false});
  EXPECT_EQ(LoadProxySettings(dir.path())->host, "h");
  // A folder without the file gives an empty optional, which callers can tell from settings that
  // were read.
  EXPECT_FALSE(LoadProxySettings(dir / "none").has_value());
}

TEST(UpdateSettings, FormIniOverridesTheInstallation) {
  IniFile form;
  // An empty ini gives the defaults: 1000 ms of waiting and 64 MiB, that is 67108864 bytes.
  EXPECT_EQ(ReadUpdateSettings(form).cancelWaitMs, 1000);
  EXPECT_EQ(ReadUpdateSettings(form).maxFileBytes, 64LL * 1024 * 1024);
  form.set(kUpdateSection, "SiteUrl", "http://127.0.0.1:8080/mirror//");
  form.set(kUpdateSection, "MaxFileBytes", "4096");
  // Zero is a value in its own right and must not be taken for a missing setting.
  form.set(kUpdateSection, "CancelWaitMs", "0");
  const UpdateSettings settings = ReadUpdateSettings(form);
  // Both trailing slashes are cut on reading, so that joining a path later does not double them.
  EXPECT_EQ(settings.siteUrl, "http://127.0.0.1:8080/mirror");
  EXPECT_EQ(settings.maxFileBytes, 4096);
  EXPECT_EQ(settings.cancelWaitMs, 0);
  // A text that is no number gives the default again, not 0 and not the 4096 set before.
  form.set(kUpdateSection, "MaxFileBytes", "lots");
  EXPECT_EQ(ReadUpdateSettings(form).maxFileBytes, 64LL * 1024 * 1024);

  IniFile written;
  KeepUpdateSettings(form, written);
  // The text is carried over as it stands in the form ini, slashes included; the trimming belongs
  // to reading.
  EXPECT_EQ(written.value(kUpdateSection, "SiteUrl"), "http://127.0.0.1:8080/mirror//");
}

TEST(UpdateSettings, AddressesAsWritten) {
  EXPECT_EQ(ListAddress("http://h/m", kNewArticlesFile), "http://h/m/new/new_articles.txt");
  EXPECT_EQ(BaseAddress("http://h", "images/a b.gif"), "http://h/base/images/a%20b.gif");
  EXPECT_EQ(BaseAddress("http://h", "archives\\x.zip"), "http://h/base/archives/x.zip");
  // Byte C0 is decoded from the single-byte encoding first and then escaped as UTF-8, giving the
  // two bytes D0 90. Escaping the raw byte would give %C0 and ask the server for another name.
  EXPECT_EQ(BaseAddress("http://h", "\xc0.html"), "http://h/base/%D0%90.html"); // А
  // Unescaped, "?" would start a query and "#" a fragment, and the server would see the name cut
  // short.
  EXPECT_EQ(BaseAddress("http://h", "a?b#c.html"), "http://h/base/a%3Fb%23c.html");
}

} // namespace
} // namespace ql::update
