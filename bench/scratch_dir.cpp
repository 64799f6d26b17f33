/*
 * Makes a folder with mkdtemp, which writes the unique name into the pattern itself, and deletes
 * it recursively in the destructor.
 */
#include "scratch_dir.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace ql::bench {

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillora-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // With an error_code, a failed removal does not throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

} // namespace ql::bench
