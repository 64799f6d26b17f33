#include "core/ports/program_folder.h"

namespace ql {

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return std::filesystem::current_path(error);
  return exe.parent_path();
}

} // namespace ql
