// interface.ini and interface.bak keep the toolbar layout as hex digits in a
// small ini. A damaged file must leave the layout alone or hand over exactly
// the bytes its digits spell; any layout must survive its own save and load.
#include "core/commands/life/startup.h"
#include "fuzz_check.h"
#include "fuzz_fakes.h"
#include "fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string hexOf(const std::string& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ql::fuzz::require;
  static const ql::fuzz::ScratchFolder folder;
  const std::string bytes(ql::fuzz::asText(data, size));
  const auto file = folder.path() / "interface.ini";

  // The input as the file.
  ql::fuzz::writeFile(file, bytes);
  ql::fuzz::StoredToolbars toolbars;
  const bool loaded = ql::LoadToolbarLayout(toolbars, file);
  require(loaded == !toolbars.restored.empty(), "loaded exactly when the layout was handed over");
  if (loaded) {
    const ql::IniFile ini = ql::IniFile::parse(bytes);
    require(ini.intValue("Layout", "Version", 0) == 1, "only version 1 is read");
    require(hexOf(toolbars.restored.front()) == ini.value("Layout", "State"),
            "the layout is the bytes the digits spell");
  }

  // The input as a layout.
  ql::fuzz::StoredToolbars window;
  window.layout = bytes;
  ql::SaveToolbarLayout(window, file);
  ql::fuzz::StoredToolbars restarted;
  require(ql::LoadToolbarLayout(restarted, file), "a saved layout loads");
  require(restarted.restored.size() == 1 && restarted.restored.front() == bytes,
          "a saved layout comes back unchanged");
  return 0;
}
