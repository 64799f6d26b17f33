#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ql {

struct FileDialogRequest {
  std::string defaultExtension; // without the dot
  std::string filter;           // "Caption|*.ext|Caption|*.*", UTF-8
  std::filesystem::path initialFolder;
  std::string presetName; // file name shown at first, UTF-8; empty for none
  bool mustExist = false;
  bool confirmOverwrite = false;
};

// The open and save dialogs; nothing means the user cancelled.
class FileDialogs {
public:
  virtual ~FileDialogs() = default;
  virtual std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) = 0;
};

} // namespace ql
