/*
 * Builds an instance name from the user and the archive folder, and shows the notice that the
 * program already runs.
 */
#include "app/instance.h"

#include <cstdint>
#include <cstdio>

namespace ql {

std::string InstanceName(const std::string& userName, const std::filesystem::path& baseDir) {
  std::error_code error;
  auto folder = std::filesystem::weakly_canonical(baseDir, error);
  // Without a resolved path the name rests on the spelling alone, links unresolved.
  if (error)
    folder = baseDir.lexically_normal();
  std::uint64_t hash = 14695981039346656037ull; // FNV-1a
  for (const unsigned char c : folder.string()) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  std::string user;
  for (const char c : userName)
    user += (c == '/' || c == '\\') ? '_' : c;
  // Sixteen hex digits and the closing NUL.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return "quillora-" + user + "-" + digits;
}

void ReportRunningInstance(Ui& ui) {
  ui.message(MessageKind::Information, "Экземпляр этой программы уже запущен!", MessageButtons::Ok,
             21);
}

} // namespace ql
