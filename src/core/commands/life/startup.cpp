/*
 * Takes the program from window creation to close, keeping the tree, the toolbar layout and the
 * sort state in files of the archive folder. RunStartupSequence prepares the folders and fills the
 * state, RunFirstShow and RunAfterFirstShow follow once there is a window, and RunCloseSequence
 * writes everything back. The steps share flags in MainState: saveTreeAtClose and firstRunLayout,
 * for example, are set at the start and decide what the later steps do. The crash marker spans the
 * whole run: it is written at the start and removed near the end of a successful close, so finding
 * one means the previous run did not get that far.
 */
#include "core/commands/life/startup.h"

#include "core/catalogue/tree_file.h"
#include "core/commands/history/snapshots.h"
#include "core/commands/history/tree_steps.h"
#include "core/commands/life/write_leftovers.h"
#include "core/files/atomic_file.h"
#include "core/files/folder_tree.h"
#include "core/update/update_settings.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace ql {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTreeParameterQuestion =
    "Вы действительно хотите загрузить список статей из файла\n\r\"%s\"?";
// Holds two %s, first the file name and then the folder; RunStartupSequence fills them in that
// order.
constexpr const char* kNoTreeMessage =
    "В Н И М А Н И Е\n\r\n\rПо умолчанию программа распространяется со списком статей по "
    "Velmora\n\rСейчас этот список не обнаружен!\n\r\n\rФайл \"%s\" должен находиться в "
    "каталоге \"%s\"!\n\r\n\rПрограмма работу не прерывает.\n\rВы сможете составить свой "
    "список статей, подключить свою документацию,\n\rкоторая может быть совсем не по Velmora!";
constexpr const char* kDiskAlmostFull =
    "На жёстком диске слишком мало свободного места, программа может работать некорректно!";
constexpr const char* kDiskLow = "Обнаружено мало свободного места, для нормальной работы "
                                 "программы желательно освободить больше дискового пространства!";
constexpr const char* kNotFromHardDisk =
    "Программа была запущена не с жёсткого диска! Сохранение параметров невозможно!";
constexpr const char* kListNotKept =
    "Архив находится на носителе, куда программа ничего не записывает.\n\rСписок статей прочитан "
    "из menu.list; сделанные изменения сохранены не будут.";
constexpr const char* kRestoreToolbarsQuestion =
    "Вы уверены, что хотите восстановить первоначальный расклад панелей инструментов?";
// Starts with a line break because makeFolder appends it to the text of the error.
constexpr const char* kNoNotesFolder = "\n\rПримечания к статьям сохранить не удастся.";
constexpr const char* kNoHistoryFolder = "\n\rОтмена и повтор изменений дерева работать не будут.";
constexpr const char* kTreeNotReadable =
    "Не удалось проверить файл списка статей \"%s\"; список не загружен и при выходе не "
    "будет записан: ";
constexpr const char* kUnreadTreeKept =
    "Файл списка статей, который не удалось прочитать при запуске, сохранён как\n\r\"%s\"";
// Section names are part of the stored files: after a rename, layouts and sort states saved
// earlier would no longer be found.
constexpr const char* kLayoutSection = "Layout";
constexpr const char* kPropertiesSection = "Properties";

// An error counts as "not there". Where that difference matters, as for the tree file, the callers
// use nameTaken or keep the error code themselves.
bool fileExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// The application's default error report: the error's text, nothing more.
void reportError(Ui& ui, const std::string& text) {
  ui.message(MessageKind::Error, text, MessageButtons::Ok, 0);
}

void createFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // A name held by something other than a folder has to count as a failure even if
  // create_directories sets no error. is_directory follows links, so a link to a folder passes.
  if (!error && !fs::is_directory(folder, error))
    error = std::make_error_code(std::errc::file_exists);
  if (error)
    throw std::runtime_error("Не удалось создать папку \"" + folder.string() +
                             "\": " + error.message());
}

// A working folder that cannot be made is reported with what it costs; the
// start goes on without it.
bool makeFolder(const fs::path& folder, const char* consequence, Ui& ui) {
  try {
    createFolder(folder);
    return true;
  } catch (const std::exception& error) {
    reportError(ui, std::string(error.what()) + consequence);
    return false;
  }
}

// True when the folder really is one, not a link or a file of that name.
bool ownFolder(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(fs::symlink_status(folder, error));
}

std::string withoutFinalSlash(const fs::path& folder) {
  std::string text = folder.string();
  // The size test keeps the root "/" from becoming empty; "/a/b//" becomes "/a/b".
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  return text;
}

// Whether anything, a link included, has that name; an error is no answer.
bool nameTaken(const fs::path& path) {
  std::error_code error;
  const auto status = fs::symlink_status(path, error);
  // A missing file has the known status not_found and simply answers false, although an error code
  // may be set. Only a status that could not be determined throws, so that a file is never taken
  // for absent by mistake.
  if (!fs::status_known(status))
    throw std::runtime_error("Не удалось проверить файл \"" + path.string() +
                             "\": " + error.message());
  return fs::exists(status);
}

// The tree file that could not be read at start moves aside, under a name
// no file has yet, before a tree built since takes its place.
void keepUnreadTreeFile(const MainState& state, Ui& ui) {
  const fs::path file = state.treePath();
  if (!nameTaken(file))
    return;
  // For tree.info the names tried are tree.info.damaged, tree.info.damaged2 and so on up to
  // tree.info.damaged999. If all are taken, the exception ends the close before SaveTreeFile can
  // replace the unread file.
  for (int number = 1; number < 1000; ++number) {
    fs::path aside = file;
    aside += number == 1 ? std::string(".damaged") : ".damaged" + std::to_string(number);
    if (nameTaken(aside))
      continue;
    // A rename may silently replace an existing target, which is why the name was checked first. A
    // failing rename throws and stops the close as well.
    fs::rename(file, aside);
    ui.message(MessageKind::Information, formatMessage(kUnreadTreeKept, aside.string()),
               MessageButtons::Ok, 0);
    return;
  }
  throw std::runtime_error("Не удалось сохранить в стороне файл \"" + file.string() +
                           "\": все имена заняты");
}

// Free space of 0 or 1 MB gives the warning, 2 to 4 MB the milder notice, and 5 MB or more no
// message.
void checkFreeSpace(const MainState& state, LifePorts& ports) {
  const std::int64_t free = ports.system.diskFreeMB(state.baseDir, true);
  if (free < 0)
    return; // unknown: nothing to warn about
  if (free < 2)
    ports.ui.message(MessageKind::Warning, kDiskAlmostFull, MessageButtons::Ok, 28);
  else if (free < 5)
    ports.ui.message(MessageKind::Information, kDiskLow, MessageButtons::Ok, 29);
}

std::string toHex(const std::string& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type matters: with a signed char, bytes from 0x80 up would give a negative index
  // into digits. The byte 0xA5 becomes "a5".
  for (const unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Reverses toHex and accepts only what it writes: an odd length, an upper-case letter or any other
// character gives nullopt. "a5" gives 10 * 16 + 5 = 165. An empty text gives empty bytes, not
// nullopt.
std::optional<std::string> fromHex(const std::string& text) {
  if (text.size() % 2 != 0)
    return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = digit(text[i]);
    const int low = digit(text[i + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

// These numbers are stored in form.ini, so they must keep their meaning and match sortFromCode,
// which reads any number other than 1 and 2 as None.
int sortCode(SortDirection direction) {
  return direction == SortDirection::Up ? 1 : direction == SortDirection::Down ? 2 : 0;
}

SortDirection sortFromCode(int code) {
  return code == 1 ? SortDirection::Up : code == 2 ? SortDirection::Down : SortDirection::None;
}

} // namespace

bool StartedFromHardDisk(const MainState& state, const SystemInfo& system) {
  return system.isHardDisk(state.baseDir);
}

// Trims white space and looks for one of the endings anywhere in the text, case-sensitively. The
// result still has its folder, so " docs/my.tree " gives "docs/my.tree"; RunStartupSequence cuts
// the folder off.
std::optional<std::string> TreeFileParameter(const std::string& parameter) {
  const auto first = parameter.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return std::nullopt;
  const auto last = parameter.find_last_not_of(" \t\r\n");
  const std::string trimmed = parameter.substr(first, last - first + 1);
  for (const char* extension : {".first", ".last", ".day", ".auto", ".info", ".tree"})
    if (trimmed.find(extension) != std::string::npos)
      return trimmed;
  return std::nullopt;
}

bool StartupLoadTree(MainState& state, LifePorts& ports, StartupTreePreload* preload) {
  const auto loadedFrom = StartupLoad(state, ports.ui, preload);
  // After a failed load the result is false whatever the recovery achieved, and saveTreeAtClose is
  // not set here. The close then moves the unread file aside before it saves a tree that is not
  // empty.
  if (!loadedFrom) {
    if (RecoverTree(state, ports.ui, ports.restoreDialog) == RestoreOutcome::EndProgram)
      state.endProgram = true;
    return false;
  }
  state.saveTreeAtClose = true;
  if (preload == nullptr || !preload->handedOver())
    RecountTree(state.tree);
  // From here on the tree belongs to tree.info, even if it came from tree.auto or a file named on
  // the command line. The real source lives on only in loadedFrom.
  state.treeFileName = "tree.info";
  // The loaded file's size sizes the one serialisation of the start.
  std::error_code sizeError;
  const std::uintmax_t size = fs::file_size(*loadedFrom, sizeError);
  // On an error file_size returns the largest possible number, so 0 is stored instead. The close
  // passes this value on to SaveTreeFile.
  state.treeHistory.treeSize = sizeError ? 0 : static_cast<std::size_t>(size);
  // The history needs the temp folder, the snapshots do not: one failing
  // must not cost the other.
  try {
    RecordStartupStep(state, *loadedFrom);
  } catch (const std::exception& error) {
    reportError(ports.ui, error.what());
  }
  try {
    TakeStartupSnapshots(state, ports.clock.today());
  } catch (const std::exception& error) {
    reportError(ports.ui, error.what());
  }
  return true;
}

std::filesystem::path LikelyStartupTreeFile(const std::filesystem::path& baseDir) {
  const fs::path autosave = baseDir / kTreeAuto;
  // Both files are needed: a marker without tree.auto still leads to tree.info. Call this before
  // RunStartupSequence, which writes the marker itself and would make a normal start look like one
  // after a crash.
  if (fileExists(baseDir / kCrashMarker) && fileExists(autosave))
    return autosave;
  return baseDir / "tree.info";
}

void RunStartupSequence(MainState& state, LifePorts& ports,
                        const std::optional<std::string>& parameter, StartupTreePreload* preload) {
  state.treeFileName = "tree.info";
  state.saveTreeAtClose = false;
  const bool hardDisk = StartedFromHardDisk(state, ports.system);
  state.startedFromHardDisk = hardDisk;
  if (ports.desktop != nullptr)
    RegisterTreeFileTypes(state, *ports.desktop);
  // Whatever fails here, the start goes on; only a tree that was loaded (or
  // had no file to come from) is saved at close.
  const bool baseReady = !hardDisk || makeFolder(state.baseDir, "", ports.ui);
  // Off a hard disk baseReady is true although no folder was made, so hardDisk has to be tested
  // too before anything is written.
  if (hardDisk && baseReady) {
    makeFolder(state.baseDir / kNotesFolder, kNoNotesFolder, ports.ui);
    makeFolder(state.baseDir / kHistoryFolder, kNoHistoryFolder, ports.ui);
  }
  const fs::path marker = state.baseDir / kCrashMarker;
  // Must be read before the marker is written below, or each start would find its own marker and
  // report a crash.
  state.crashFound = fileExists(marker);
  if (!state.crashFound && hardDisk && baseReady) {
    try {
      files::writeFileAtomically(marker, "");
    } catch (const std::exception& error) {
      reportError(ports.ui, error.what());
    }
  }
  if (hardDisk && baseReady && state.holdsArchiveLock)
    RemoveWriteLeftovers(state.baseDir);

  if (parameter) {
    if (const auto treeFile = TreeFileParameter(*parameter)) {
      const auto answer = ports.ui.message(MessageKind::Confirmation,
                                           formatMessage(kTreeParameterQuestion, *treeFile),
                                           MessageButtons::OkCancel, 25);
      std::string path = *treeFile;
      // With forward slashes filename() also splits a Windows path: "C:\docs\my.tree" gives
      // "my.tree". That name is then looked up in the archive folder, not in the folder that was
      // typed.
      std::replace(path.begin(), path.end(), '\\', '/');
      const std::string name = fs::path(path).filename().string();
      // A folder name ("x.tree/", "..") would make the tree unsavable at close.
      if (answer == MessageResult::Ok && !name.empty() && name != "." && name != "..")
        state.treeFileName = name;
    }
  }

  // exists clears the error for a file that is merely missing, so an error here means the answer
  // is unknown. Treating that as missing would lead to the branches that set saveTreeAtClose, and
  // the close could then write over a tree nobody has read.
  std::error_code treeError;
  const bool treeFound = fs::exists(state.treePath(), treeError);
  if (!baseReady) {
    // Reported above; there is no archive to load from.
  } else if (treeError) {
    reportError(ports.ui,
                formatMessage(kTreeNotReadable, state.treePath().string()) + treeError.message());
  } else if (treeFound) {
    StartupLoadTree(state, ports, preload);
  } else if (fileExists(state.baseDir / kMenuList)) {
    // No tree file was found, so saving at close cannot overwrite an unread one.
    state.saveTreeAtClose = true;
    ImportMenuList(state, ports.ui);
    // Nothing can be saved, so the import run shows the list instead of
    // closing for a restart.
    if (state.importedFromList && !hardDisk)
      ports.ui.message(MessageKind::Information, kListNotKept, MessageButtons::Ok, 36);
  } else {
    // As with the import there is no file to lose, so even a tree that stays empty is saved at
    // close.
    state.saveTreeAtClose = true;
    std::string text = kNoTreeMessage;
    const std::string folder = withoutFinalSlash(state.baseDir);
    auto at = text.find("%s");
    text.replace(at, 2, state.treeFileName);
    // The search resumes behind the inserted name, so a "%s" within the file name is not taken for
    // the folder's place. With "my.tree" it starts 7 characters after the first match.
    at = text.find("%s", at + state.treeFileName.size());
    text.replace(at, 2, folder);
    ports.ui.message(MessageKind::Information, text, MessageButtons::Ok, 26);
  }
  UpdateStatusCounts(state);

  const fs::path layout = state.baseDir / kInterfaceIni;
  state.firstRunLayout = !fileExists(layout);
  if (!state.firstRunLayout)
    LoadToolbarLayout(ports.toolbars, layout);

  // Comes after the tree is loaded, because RestoreSortState compares the stored directions with
  // those of the tree. Without form.ini both the sorting and the window placement stay as they
  // are.
  if (const auto form = IniFile::load(state.baseDir / kFormIni)) {
    RestoreSortState(state, *form);
    ports.placement.restoreFrom(*form);
  }

  if (hardDisk)
    checkFreeSpace(state, ports);
}

void RunAfterFirstShow(MainState& state, LifePorts& ports) {
  // Handles its own errors, so the close, which calls this too, carries on when the copies cannot
  // be written.
  try {
    WriteStartupCopies(state);
  } catch (const std::exception& error) {
    reportError(ports.ui, error.what());
  }
}

bool RunFirstShow(MainState& state, LifePorts& ports) {
  const fs::path backup = state.baseDir / kInterfaceBak;
  // Written only while it is missing, so later starts do not replace the layout that
  // RestoreToolbars goes back to.
  if (StartedFromHardDisk(state, ports.system) && !fileExists(backup)) {
    try {
      SaveToolbarLayout(ports.toolbars, backup);
    } catch (const std::exception& error) {
      reportError(ports.ui, error.what());
    }
  }
  if (state.firstRunLayout)
    ports.toolbars.setBarStyle(BarStyle::Enhanced);
  if (ports.desktop != nullptr)
    FixStaleButtons(state, ports.desktop->entries);
  // Off a hard disk the close saves no tree, so the window stays open on the imported list instead
  // of closing for a restart.
  return state.importedFromList && StartedFromHardDisk(state, ports.system);
}

CloseResult RunCloseSequence(MainState& state, LifePorts& ports) {
  CloseResult result;
  if (!StartedFromHardDisk(state, ports.system)) {
    ports.ui.message(MessageKind::Warning, kNotFromHardDisk, MessageButtons::Ok, 36);
    // Closed without a saved tree: the window may go, but RestartAfterImport will not start the
    // program again.
    result.closed = true;
    return result;
  }
  // Written even now: tree.last is offered by the recovery of later runs.
  RunAfterFirstShow(state, ports);
  try {
    createFolder(state.treePath().parent_path());
    // A list import with problems is never saved. After a failed load saveTreeAtClose is false: an
    // empty tree then leaves the file alone, while one filled since is saved once the unread file
    // has been moved aside.
    if (!state.listImportProblems && (state.saveTreeAtClose || !state.tree.empty())) {
      if (!state.saveTreeAtClose)
        keepUnreadTreeFile(state, ports.ui);
      SaveTreeFile(state.tree, state.treePath(), state.treeHistory.treeSize);
      // Set only after SaveTreeFile has returned. If a later write fails, treeSaved stays true
      // while closed is false, so the two must be tested separately.
      result.treeSaved = true;
    }
    SaveToolbarLayout(ports.toolbars, state.baseDir / kInterfaceIni);
    // form.ini is rebuilt from nothing, so whatever is not copied or stored again here is lost.
    // KeepUpdateSettings carries over the update settings, which no other step of the close
    // writes.
    IniFile form;
    if (const auto stored = IniFile::load(state.baseDir / kFormIni))
      update::KeepUpdateSettings(*stored, form);
    StoreSortState(state, form);
    ports.placement.storeTo(form);
    form.save(state.baseDir / kFormIni);
    std::error_code error;
    // Comes after the writes: if one of them throws, the marker stays and the next start treats
    // this run as crashed. A failed removal is ignored and has the same effect.
    fs::remove(state.baseDir / kCrashMarker, error);
    // A link named like the history folder is left alone, so the deletion does not start from a
    // folder elsewhere.
    if (ownFolder(state.baseDir / kHistoryFolder))
      DeleteFolderTree(state.baseDir / kHistoryFolder, ports.ui);
  } catch (const std::exception& error) {
    reportError(ports.ui, error.what());
    return result;
  }
  result.closed = true;
  return result;
}

bool RestartAfterImport(const MainState& state, const CloseResult& close, SelfRestart& restart) {
  // Without a saved tree the new start could find only menu.list, import it again, close and
  // restart in a loop.
  if (!state.importedFromList || !close.closed || !close.treeSaved)
    return false;
  restart.restart(state.baseDir);
  return true;
}

bool CanRestoreToolbars(const MainState& state) {
  return fileExists(state.baseDir / kInterfaceBak);
}

void RestoreToolbars(MainState& state, LifePorts& ports) {
  if (!CanRestoreToolbars(state))
    return;
  if (ports.ui.message(MessageKind::Confirmation, kRestoreToolbarsQuestion,
                       MessageButtons::OkCancel, 63) == MessageResult::Ok)
    LoadToolbarLayout(ports.toolbars, state.baseDir / kInterfaceBak);
}

void SaveToolbarLayout(const ToolbarLayout& toolbars, const fs::path& path) {
  IniFile ini;
  ini.setInt(kLayoutSection, "Version", 1);
  // The layout is raw bytes, and hex digits let them fit into one line of an ini file.
  ini.set(kLayoutSection, "State", toHex(toolbars.saveLayout()));
  ini.save(path);
}

bool LoadToolbarLayout(ToolbarLayout& toolbars, const fs::path& path) {
  const auto ini = IniFile::load(path);
  // A missing Version reads as 0 and is refused like any other number but 1. The toolbars are not
  // touched until the file, the version and the hex text have all passed.
  if (!ini || ini->intValue(kLayoutSection, "Version", 0) != 1)
    return false;
  const auto bytes = fromHex(ini->value(kLayoutSection, "State"));
  return bytes && toolbars.restoreLayout(*bytes);
}

void StoreSortState(const MainState& state, IniFile& ini) {
  ini.setInt(kPropertiesSection, "ColTitle.Sorted", sortCode(state.tree.sortDirection(ColTitle)));
  ini.setInt(kPropertiesSection, "ColCount.Sorted", sortCode(state.tree.sortDirection(ColCount)));
}

void RestoreSortState(MainState& state, const IniFile& ini) {
  // Without a stored title direction the tree keeps its present sorting. A missing ColCount.Sorted
  // is accepted and reads as 0, None.
  if (!ini.get(kPropertiesSection, "ColTitle.Sorted"))
    return;
  const auto title = sortFromCode(ini.intValue(kPropertiesSection, "ColTitle.Sorted", 1));
  const auto count = sortFromCode(ini.intValue(kPropertiesSection, "ColCount.Sorted", 0));
  // A loaded or restored tree was sorted by the current directions already;
  // sorting it again would only cost a pass over every article and a
  // rebuild of the views. An imported list comes in its file's order.
  const bool unchanged =
      title == state.tree.sortDirection(ColTitle) && count == state.tree.sortDirection(ColCount);
  // Has to follow the comparison, which would otherwise always find the directions unchanged. With
  // a tree sorted Up and None, stored codes 1 and 0 need no sorting, while 2 and 0 do.
  state.tree.setSortDirection(ColTitle, title);
  state.tree.setSortDirection(ColCount, count);
  if (!unchanged || state.importedFromList)
    SortTree(state.tree);
}

} // namespace ql
