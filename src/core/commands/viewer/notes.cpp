/*
 * Shows, edits, saves and deletes the note that belongs to the page in the browser.
 * UpdateNotePanel loads the note when a page is complete; the commands then work on the page named
 * by the address box and refuse one without an archive title. Notes are files in the code page,
 * while the editor holds UTF-8, so text is converted on the way in and out. The enabled flags and
 * the panel's open height live in the viewer's note state and must follow each change of the
 * editor.
 */
#include "core/commands/viewer/notes.h"

#include "core/catalogue/note_file.h"
#include "core/commands/viewer/navigation.h"
#include "core/files/atomic_file.h"
#include "core/files/folder_tree.h"
#include "core/ports/file_dialogs.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

namespace ql {
namespace {

constexpr int kNotArchivePageTopic = 54;
constexpr int kNotHardDiskTopic = 55;
constexpr const char* kNotHardDisk =
    "Программа была запущена не с жёсткого диска! Выполнение этой операции невозможно!";

// The error_code overload makes a path that cannot be examined count as missing instead of
// throwing.
bool fileExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The page of the note commands is the address box's text.
bool archivePage(const MainState& state, Ui& ui) {
  if (!FindPageTitle(state, state.viewer.address.text).empty())
    return true;
  ui.message(MessageKind::Warning,
             "В списке сейчас отсутствует статья, которой было присвоено это примечание!",
             MessageButtons::Ok, kNotArchivePageTopic);
  return false;
}

// A text file of the code page as the editor's text.
std::string editorText(const std::string& bytes) {
  // Line breaks become single '\n' characters between the lines, with none added after the last.
  std::string text;
  bool first = true;
  for (const std::string& line : text::splitLines(bytes)) {
    if (!first)
      text += '\n';
    first = false;
    text += text::toUtf8(line);
  }
  return text;
}

// Length of a character by its first byte: 0xD0 gives 2, 0xE2 gives 3. Bytes below 0xC0 give 1, so
// a scan always moves forward.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xF0)
    return 4;
  if (lead >= 0xE0)
    return 3;
  return lead >= 0xC0 ? 2 : 1;
}

// Every distinct character of the text that the code page cannot hold.
std::vector<std::string> unencodable(std::string_view utf8) {
  // Converts the rest of the text again after each failure. The offset is relative to that rest,
  // so `pos` is added: in "ab→c" the arrow is at 2 and takes 3 bytes, and the scan goes on at 5.
  // An invalid byte is skipped singly.
  std::vector<std::string> found;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    text::EncodeError error;
    if (text::fromUtf8(utf8.substr(pos), &error))
      break;
    const std::size_t at = pos + error.offset;
    const std::size_t length =
        error.invalidUtf8 ? 1 : utf8Length(static_cast<unsigned char>(utf8[at]));
    const std::string described = text::describe(error);
    if (std::find(found.begin(), found.end(), described) == found.end())
      found.push_back(described);
    pos = at + length;
  }
  return found;
}

// The height is remembered only while the panel is open; storing the collapsed height would make
// the next opening show nothing more. A pinned panel is left untouched.
void collapse(MainState& state, NoteView& note) {
  if (state.viewer.note.pinned)
    return;
  if (note.panelHeight() != kCollapsedNoteHeight)
    state.viewer.note.panelHeight = note.panelHeight();
  note.setPanelHeight(kCollapsedNoteHeight);
}

} // namespace

void UpdateNotePanel(MainState& state, NoteView& note, std::string_view location) {
  NoteState& notes = state.viewer.note;
  // Each part is set once, to what this page shows: a part hidden and shown
  // again, or the panel collapsed and opened again, is laid out and painted
  // twice while the page loads.
  const bool archivePage = !FindPageTitle(state, location).empty();
  std::optional<std::string> bytes;
  if (archivePage) {
    const auto path = NoteFileName(state.baseDir, location);
    // No value means that there is no note, whether the file is missing or cannot be read. An
    // empty file still has a value, so its panel opens and Delete is enabled.
    bytes = fileExists(path) ? files::readWholeFile(path) : std::nullopt;
  }
  note.showToolbar(archivePage);
  note.setText(bytes ? editorText(*bytes) : std::string());
  notes.addEnabled = archivePage;
  if (archivePage) {
    // Comes after setText, so that a freshly loaded note counts as unchanged.
    note.setModified(false);
    notes.saveEnabled = false;
    notes.deleteEnabled = bytes.has_value();
  }
  // For a pinned panel collapse does nothing, so this branch leaves its height alone.
  if (!bytes || notes.pinned) {
    collapse(state, note);
    return;
  }
  // The height it had open, as a collapse would have kept it.
  if (note.panelHeight() != kCollapsedNoteHeight)
    notes.panelHeight = note.panelHeight();
  note.setPanelHeight(notes.panelHeight);
}

void CollapseNotePanelAtStart(MainState& state, NoteView& note) {
  // Runs before the toolbar is hidden; a pinned panel keeps its height even here.
  collapse(state, note);
  note.showToolbar(false);
  state.viewer.note.addEnabled = false;
}

void NoteAdd(MainState& state, NoteView& note) {
  // Only a collapsed panel is resized, so a height the user has set stays.
  if (note.panelHeight() == kCollapsedNoteHeight)
    note.setPanelHeight(state.viewer.note.panelHeight);
  note.focusEditor();
  note.showToolbar(true);
}

void NoteEdited(MainState& state, NoteView& note) {
  note.setModified(true);
  // A note of nothing but white space cannot be saved, though Delete is enabled after any edit.
  state.viewer.note.saveEnabled = !text::trimmed(note.text()).empty();
  state.viewer.note.deleteEnabled = true;
}

void NoteSave(MainState& state, Ui& ui, NoteView& note) {
  if (!state.startedFromHardDisk) {
    ui.message(MessageKind::Warning, kNotHardDisk, MessageButtons::Ok, kNotHardDiskTopic);
    return;
  }
  if (!archivePage(state, ui))
    return;
  const std::string utf8 = note.text();
  // The whole text is converted before the disk is touched, so one character that does not fit
  // leaves the old file as it was.
  const auto bytes = text::fromUtf8(utf8);
  if (!bytes) {
    // Saving would replace them; the note stays unsaved until they are gone.
    std::string list;
    for (const std::string& character : unencodable(utf8))
      list += "\n\r" + character;
    ui.message(MessageKind::Warning,
               "Примечание не сохранено: в нём есть символы, которые нельзя записать в "
               "кодировке Windows-1251:" +
                   list,
               MessageButtons::Ok, 0);
    return;
  }
  const auto path = NoteFileName(state.baseDir, state.viewer.address.text);
  // The notes folder may not exist before the first note is saved.
  std::filesystem::create_directories(path.parent_path());
  files::writeFileAtomically(path, text::joinLinesCrLf(text::splitLines(*bytes)));
  // Reached only once the write has returned; an exception before this leaves the note marked as
  // unsaved.
  note.setModified(false);
  state.viewer.note.saveEnabled = false;
}

void NoteLoad(MainState& state, Ui& ui, FileDialogs& dialogs, NoteView& note) {
  if (!archivePage(state, ui))
    return;
  // The question is asked only when the editor holds more than white space.
  if (!text::trimmed(note.text()).empty() &&
      ui.message(MessageKind::Confirmation, "Заменить уже имеющееся примечание?",
                 MessageButtons::OkCancel, 57) != MessageResult::Ok)
    return;
  FileDialogRequest request;
  request.defaultExtension = "txt";
  request.filter = "Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*";
  request.initialFolder = state.baseDir;
  request.mustExist = true;
  const auto chosen = dialogs.openFile(request);
  if (!chosen)
    return;
  const auto bytes = files::readWholeFile(*chosen);
  if (!bytes) {
    ui.message(MessageKind::Error,
               formatMessage("Не удалось прочитать файл\n\r\"%s\"!", chosen->string()),
               MessageButtons::Ok, 0);
    return;
  }
  // Opens the panel first, so that the loaded text is visible.
  NoteAdd(state, note);
  note.setText(editorText(*bytes));
  // The text came from another file and is not yet the page's note, so it counts as changed until
  // NoteSave writes it.
  note.setModified(true);
  state.viewer.note.saveEnabled = true;
  state.viewer.note.deleteEnabled = true;
}

void NoteDelete(MainState& state, Ui& ui, NoteView& note) {
  if (!archivePage(state, ui))
    return;
  if (ui.message(MessageKind::Confirmation, "Вы действительно хотите убрать примечание?",
                 MessageButtons::OkCancel, 58) != MessageResult::Ok)
    return;
  if (!state.startedFromHardDisk) {
    ui.message(MessageKind::Warning, kNotHardDisk, MessageButtons::Ok, kNotHardDiskTopic);
    return;
  }
  const auto path = NoteFileName(state.baseDir, state.viewer.address.text);
  // A note that was never saved has no file; the editor is cleared all the same.
  if (fileExists(path))
    std::filesystem::remove(path);
  note.setText({});
  note.setModified(false);
  state.viewer.note.saveEnabled = false;
  state.viewer.note.deleteEnabled = false;
  if (state.viewer.note.pinned)
    return;
  // The open height is kept before the loop shrinks the panel. When the panel is already
  // collapsed, the loop does not run.
  if (note.panelHeight() != kCollapsedNoteHeight)
    state.viewer.note.panelHeight = note.panelHeight();
  // A visible closing movement, one pixel at a time.
  for (int height = note.panelHeight() - 1; height >= kCollapsedNoteHeight; --height)
    note.setPanelHeight(height);
}

bool DelAllNotesEnabled(const MainState& state, bool treePanelShown) {
  std::error_code error;
  return !state.tree.empty() && std::filesystem::is_directory(state.baseDir / "notes", error) &&
         treePanelShown;
}

void DelAllNotes(MainState& state, Ui& ui) {
  // The disk test comes first, so a program not started from a hard disk returns without asking or
  // reporting.
  if (!state.startedFromHardDisk ||
      ui.message(MessageKind::Confirmation,
                 "Удалить все сделанные к статьям примечания БЕЗ ВОЗМОЖНОСТИ ВОССТАНОВЛЕНИЯ?",
                 MessageButtons::OkCancel, 49) != MessageResult::Ok)
    return;
  const auto folder = state.baseDir / "notes";
  if (DeleteFolderTree(folder, ui))
    ui.message(MessageKind::Information, "Все примечания были успешно удалены!", MessageButtons::Ok,
               62);
  else
    ui.message(MessageKind::Error,
               formatMessage("Не получилось удалить каталог\n\r\"%s\"!", folder.string()),
               MessageButtons::Ok, 50);
}

} // namespace ql
