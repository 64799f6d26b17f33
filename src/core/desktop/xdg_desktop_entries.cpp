/*
 * Stores launchers, MIME packages and icons as files below dataHome_ and has the system tools
 * index them. The public operations test available() first, so with an empty data folder reads
 * give nothing and writes do nothing. Text files go through writeFile, while pictures are left to
 * the converter given at construction.
 */
#include "core/desktop/xdg_desktop_entries.h"

#include "core/files/atomic_file.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

// POSIX has the program declare this itself; the tools get the environment unchanged.
extern char** environ;

namespace ql::desktop {
namespace {

namespace fs = std::filesystem;

constexpr int kIconSizes[] = {16, 32, 48};

bool writeFile(const fs::path& path, std::string_view bytes) {
  std::error_code error;
  // An error here is not examined; the write that follows decides the result.
  fs::create_directories(path.parent_path(), error);
  try {
    files::writeFileAtomically(path, bytes);
    return true;
  } catch (const files::FileWriteError&) {
    return false;
  }
}

// Runs a tool found on PATH with its output thrown away; a missing tool is
// no error.
void runTool(const char* tool, const fs::path& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // argv takes writable pointers, so the texts are copied into strings that live until the call is
  // over.
  std::string program = tool;
  std::string argument = folder.string();
  std::vector<char*> argv = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // Returns an error number, not -1; when it is not 0 there is no child to wait for.
  if (posix_spawnp(&pid, tool, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // Waiting reaps the child and makes the tools run one after the other. A signal may interrupt
    // the wait, which is then repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

} // namespace

XdgDesktopEntries::XdgDesktopEntries(fs::path dataHome, IconConverter convert)
    : dataHome_(std::move(dataHome)), convert_(std::move(convert)) {}

fs::path XdgDesktopEntries::launcherPath(std::string_view id) const {
  return dataHome_ / "applications" / (std::string(id) + ".desktop");
}

std::optional<std::string> XdgDesktopEntries::readLauncher(std::string_view id) const {
  // With an empty dataHome_ the path would be relative and point below the current folder.
  if (!available())
    return std::nullopt;
  return files::readWholeFile(launcherPath(id));
}

bool XdgDesktopEntries::writeLauncher(std::string_view id, const std::string& text) {
  return available() && writeFile(launcherPath(id), text);
}

void XdgDesktopEntries::removeLauncher(std::string_view id) {
  std::error_code error;
  if (available())
    fs::remove(launcherPath(id), error);
}

bool XdgDesktopEntries::writeMimePackage(std::string_view name, const std::string& xml) {
  return available() &&
         writeFile(dataHome_ / "mime" / "packages" / (std::string(name) + ".xml"), xml);
}

void XdgDesktopEntries::installIcon(std::string_view name, const fs::path& icon) {
  // Calling an empty std::function would throw.
  if (!available() || !convert_)
    return;
  // Three sizes in two contexts make six files, such as 32x32/apps. The converter's answer is not
  // used, so one failure does not stop the rest.
  for (const int size : kIconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    for (const char* context : {"mimetypes", "apps"}) {
      const fs::path png =
          dataHome_ / "icons" / "hicolor" / folder / context / (std::string(name) + ".png");
      std::error_code error;
      fs::create_directories(png.parent_path(), error);
      convert_(icon, png, size);
    }
  }
}

void XdgDesktopEntries::refreshDatabases() {
  if (!available())
    return;
  runTool("update-mime-database", dataHome_ / "mime");
  runTool("update-desktop-database", dataHome_ / "applications");
}

} // namespace ql::desktop
