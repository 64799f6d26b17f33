#include "core/publish/folder_copy.h"

#include "core/ports/ui.h"

#include <chrono>
#include <vector>

namespace ql::publish {
namespace fs = std::filesystem;
namespace {

struct Entry {
  fs::path relative;
  bool folder = false;
};

// Everything to copy, folders before what they hold.
std::vector<Entry> listTree(const fs::path& source, int& files, std::error_code& error) {
  std::vector<Entry> entries;
  files = 0;
  for (auto it = fs::recursive_directory_iterator(source, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    if (error)
      break;
    // The walk yields source / name: the name needs no real paths.
    if (fs::is_directory(status))
      entries.push_back({it->path().lexically_relative(source), true});
    else if (fs::is_regular_file(status)) {
      entries.push_back({it->path().lexically_relative(source), false});
      ++files;
    }
  }
  return entries;
}

// The window follows at most every 50 ms: a repaint per file would cost
// more than the copy of a small file.
class Pacer {
public:
  bool due() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(50))
      return false;
    last_ = now;
    return true;
  }

private:
  std::chrono::steady_clock::time_point last_{};
};

// A second name for the same bytes where the file system allows it: the
// workspace is rebuilt from nothing on every run and nothing writes into its
// files, and a link saves creating and filling a file per file.
void copyFile(const fs::path& from, const fs::path& to, std::error_code& error) {
  fs::create_hard_link(from, to, error);
  if (error)
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

bool copyAll(const fs::path& source, const fs::path& target, Ui& ui) {
  std::error_code error;
  int total = 0;
  const std::vector<Entry> entries = listTree(source, total, error);
  if (error)
    return false;
  fs::create_directories(target, error);
  if (error)
    return false;
  Pacer pacer;
  int copied = 0;
  for (const Entry& entry : entries) {
    if (entry.folder) {
      fs::create_directory(target / entry.relative, error);
    } else {
      if (pacer.due()) {
        ui.progressText("Файл " + std::to_string(copied + 1) + " из " + std::to_string(total),
                        entry.relative.string());
        ui.progressOuter(copied, total);
        ui.processEvents();
      }
      if (ui.cancelRequested())
        return false;
      copyFile(source / entry.relative, target / entry.relative, error);
      ++copied;
    }
    if (error)
      return false;
  }
  ui.progressOuter(copied, total);
  return true;
}

} // namespace

bool CopyFolder(const fs::path& source, const fs::path& target, Ui& ui) {
  ui.progressOpen("Копирование файлов для загрузки на сайт");
  const bool done = copyAll(source, target, ui);
  ui.progressClose();
  if (!done)
    ui.message(MessageKind::Warning, kCopyCancelledMessage, MessageButtons::Ok, 0);
  return done;
}

} // namespace ql::publish
