// The recovery dialog lists the copies it finds in BaseDir by their file
// names, and the start-up snapshots prune the daily copies by name; any
// file name may stand there. Every listed copy exists, each kind is found
// in any letter case, the texts are valid UTF-8 for UTF-8 names, and the
// pruning keeps at most three older daily copies besides today's.
#include "core/commands/history/recovery.h"
#include "core/commands/history/snapshots.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/title_key.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ql::fuzz::require;

bool validUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > text.size())
      return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
        return false;
    i += length;
  }
  return true;
}

std::string lowerExtension(const fs::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension)
    c = ql::text::lowerChar(c);
  return extension;
}

// The names of the input: parts between "/" and NUL, as a folder can hold.
std::vector<std::string> namesOf(std::string_view bytes) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= bytes.size() && names.size() < 16) {
    std::size_t end = bytes.find_first_of(std::string_view("/\0", 2), start);
    if (end == std::string_view::npos)
      end = bytes.size();
    const std::string name(bytes.substr(start, end - start));
    if (!name.empty() && name != "." && name != ".." && name.size() < 200)
      names.push_back(name);
    start = end + 1;
  }
  return names;
}

void checkCandidates(const fs::path& base, const std::vector<std::string>& names) {
  const auto candidates = ql::RecoveryCandidates(base);
  std::size_t expected = 0;
  for (const auto& entry : fs::directory_iterator(base)) {
    const std::string name = entry.path().filename().string();
    const std::string extension = lowerExtension(entry.path());
    expected += name == ql::kTreeFirst || name == ql::kTreeLast || name == ql::kTreeAuto ||
                extension == ".day" || extension == ".tree";
  }
  require(candidates.size() == expected, "every copy is offered once");
  const bool utf8Names = std::all_of(names.begin(), names.end(), validUtf8);
  for (const auto& candidate : candidates) {
    require(fs::is_regular_file(candidate.file) && candidate.file.parent_path() == base,
            "an offered copy is a file of the archive folder");
    if (utf8Names)
      require(validUtf8(candidate.text), "the list's texts are UTF-8");
  }
}

void checkPruning(const fs::path& base) {
  ql::MainState state;
  state.baseDir = base;
  const ql::Date today{2024, 2, 29};
  ql::TakeStartupSnapshots(state, today);
  const auto daily = ql::FilesWithExtension(base, ".day");
  require(daily.size() <= 4, "at most three older daily copies are kept");
  require(fs::is_regular_file(base / ql::DailyCopyName(today)), "today's copy is taken");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ql::fuzz::ScratchFolder folder;
  const fs::path base = folder.path() / "base";
  fs::remove_all(base);
  fs::create_directories(base);
  const auto names = namesOf(ql::fuzz::asText(data, size));
  for (const auto& name : names)
    ql::fuzz::writeFile(base / name, name);
  checkCandidates(base, names);
  checkPruning(base);
  return 0;
}
