// form.ini and interface.ini live in the archive folder and may be edited
// by hand or cut short. Whatever is read must be written back so that it
// reads the same, and any value the program stores must come back unchanged.
#include "core/files/ini_file.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

// Section and key names as the program writes them.
constexpr const char* kSections[] = {"Properties", "Layout", "Form", ""};
constexpr const char* kKeys[] = {"State",    "Version",         "WebBrowser.DefaultEncoding",
                                 "Address0", "ColTitle.Sorted", "Left"};

void requireStoredValuesReadBack(FuzzedDataProvider& input, const std::filesystem::path& file) {
  using ql::fuzz::require;
  ql::IniFile ini;
  struct Stored {
    std::string section, key, value;
  };
  std::vector<Stored> stored;
  while (input.remaining_bytes() > 0) {
    Stored entry{input.PickValueInArray(kSections), input.PickValueInArray(kKeys),
                 input.ConsumeRandomLengthString(4096)};
    ini.set(entry.section, entry.key, entry.value);
    std::erase_if(
        stored, [&](const Stored& s) { return s.section == entry.section && s.key == entry.key; });
    stored.push_back(std::move(entry));
  }
  ini.save(file);
  const auto loaded = ql::IniFile::load(file);
  require(loaded.has_value(), "a saved ini loads");
  for (const auto& entry : stored)
    require(loaded->get(entry.section, entry.key) == entry.value, "a stored value reads back");
  require(loaded->serialize() == ini.serialize(), "nothing else appears");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ql::fuzz::require;
  static const ql::fuzz::ScratchFolder folder;
  const std::string bytes(ql::fuzz::asText(data, size));
  const ql::IniFile read = ql::IniFile::parse(bytes);
  const std::string written = read.serialize();
  const ql::IniFile reread = ql::IniFile::parse(written);
  require(reread.serialize() == written, "what was read is written back the same");

  FuzzedDataProvider input(data, size);
  requireStoredValuesReadBack(input, folder.path() / "form.ini");
  return 0;
}
