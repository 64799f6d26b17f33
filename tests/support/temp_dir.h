#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ql::test {

// A fresh folder removed when the test ends.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  // Writes a file (creating its folders) and returns its path.
  std::filesystem::path write(std::string_view name, std::string_view bytes) const;

private:
  std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& path);

} // namespace ql::test
