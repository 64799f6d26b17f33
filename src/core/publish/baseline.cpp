/*
 * Loads the names of published articles into a set for exact lookup and locates the shipped list.
 * A failed read or an overlong list throws, so a caller never gets part of the names.
 */
#include "core/publish/baseline.h"

#include "core/files/atomic_file.h"
#include "core/ports/program_folder.h"
#include "core/publish/workspace.h"
#include "core/text/lines.h"

namespace ql::publish {

PublishedBaseline ReadPublishedBaseline(const std::filesystem::path& file) {
  const auto bytes = files::readWholeFile(file);
  if (!bytes)
    throw PublishError("Не удалось прочитать список опубликованных статей \"" + file.string() +
                       "\"");
  PublishedBaseline baseline;
  std::size_t count = 0;
  for (std::string& line : text::splitLines(*bytes)) {
    if (line.empty())
      continue;
    // Counted before the set drops duplicates, so repeated names use up the limit too; empty lines
    // do not.
    if (++count > kBaselineMaxLines)
      throw PublishError("В списке опубликованных статей \"" + file.string() + "\" больше " +
                         std::to_string(kBaselineMaxLines) + " строк");
    baseline.names_.insert(std::move(line));
  }
  return baseline;
}

std::filesystem::path InstalledBaselinePath() {
  const std::filesystem::path program = ProgramFolder();
  std::error_code error;
  if (std::filesystem::is_regular_file(program / kBaselineFile, error))
    return program / kBaselineFile;
  // Returned without a check that it exists: /opt/q/bin leads to /opt/q/share/quillora.
  return program.parent_path() / "share" / "quillora" / kBaselineFile;
}

} // namespace ql::publish
