#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace ql {

// A small ini file of sections and key=value lines, UTF-8. Values may hold
// line breaks; they are stored escaped on one line.
class IniFile {
public:
  using Section = std::map<std::string, std::string>;

  std::optional<std::string> get(const std::string& section, const std::string& key) const;
  std::string value(const std::string& section, const std::string& key,
                    const std::string& fallback = {}) const;
  int intValue(const std::string& section, const std::string& key, int fallback) const;
  void set(const std::string& section, const std::string& key, std::string value);
  void setInt(const std::string& section, const std::string& key, int value);
  bool empty() const { return sections_.empty(); }

  std::string serialize() const;
  static IniFile parse(const std::string& bytes);
  // Nothing when the file cannot be read.
  static std::optional<IniFile> load(const std::filesystem::path& path);
  // Through the temporary-file-and-rename writer; throws files::FileWriteError.
  void save(const std::filesystem::path& path) const;

private:
  std::map<std::string, Section> sections_;
};

} // namespace ql
