// Notes are text files in BaseDir/notes, named after the page's location;
// both the location (from pages and lists) and the file (written by anyone)
// come from outside. A note's name stays in the notes folder, a note file
// shows as the lines it holds, and saving what is shown keeps those lines.
#include "core/catalogue/note_file.h"
#include "core/commands/viewer/notes.h"
#include "core/files/atomic_file.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "core/viewer/location.h"
#include "fuzz_check.h"
#include "fuzz_fakes.h"
#include "fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ql::fuzz::require;

void checkNoteName(const fs::path& base, const std::string& location) {
  const fs::path note = ql::NoteFileName(base, location);
  const std::string name = note.filename().string();
  require(note.parent_path() == base / "notes", "a note lies in the notes folder");
  require(name != "." && name != "..", "a note's name is no folder step");
  const std::string stored = ql::NoteName(location);
  require(stored.find_first_of("\\/:") == std::string::npos, "a note's name has no separator");
}

std::vector<std::string> withoutTrailingEmptyLines(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

// The note file as the panel shows it, then saved back.
void checkNoteFile(ql::MainState& state, const std::string& location, const std::string& bytes) {
  const fs::path file = ql::NoteFileName(state.baseDir, location);
  ql::fuzz::writeFile(file, bytes);
  ql::fuzz::PlainNoteView note;
  ql::UpdateNotePanel(state, note, location);
  require(state.viewer.note.deleteEnabled, "an existing note can be deleted");
  std::string expected;
  const auto lines = ql::text::splitLines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i)
    expected += (i ? "\n" : "") + ql::text::toUtf8(lines[i]);
  require(note.editor == expected, "the panel shows the note's lines");
  require(ql::text::fromUtf8(note.editor).has_value(), "the shown note is valid UTF-8");

  ql::fuzz::RecordingUi ui;
  state.viewer.address.text = location;
  ql::NoteSave(state, ui, note);
  require(ui.messages.empty(), "a shown note saves without a warning");
  const auto saved = ql::files::readWholeFile(file);
  require(saved.has_value(), "the saved note exists");
  require(withoutTrailingEmptyLines(ql::text::splitLines(*saved)) ==
              withoutTrailingEmptyLines(lines),
          "saving a shown note keeps its lines");
}

// Whatever the editor holds: saved when the code page can hold it, else a
// warning and the file as it was.
void checkEditorText(ql::MainState& state, const std::string& location, const std::string& text) {
  const fs::path file = ql::NoteFileName(state.baseDir, location);
  const auto before = ql::files::readWholeFile(file);
  ql::fuzz::PlainNoteView note;
  note.editor = text;
  ql::fuzz::RecordingUi ui;
  state.viewer.address.text = location;
  ql::NoteSave(state, ui, note);
  const auto bytes = ql::text::fromUtf8(text);
  if (bytes) {
    require(ui.messages.empty(), "an encodable note saves");
    require(ql::files::readWholeFile(file) == ql::text::joinLinesCrLf(ql::text::splitLines(*bytes)),
            "the saved note is the editor's lines");
  } else {
    require(ui.messages.size() == 1, "an unencodable note is refused with one warning");
    require(ql::files::readWholeFile(file) == before, "a refused note leaves the file");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ql::fuzz::ScratchFolder folder;
  static ql::MainState* state = [] {
    auto* s = new ql::MainState;
    s->baseDir = folder.path();
    ql::TreeNode* c = s->tree.appendTop();
    c->setValue(ql::ColTitle, "c");
    ql::TreeNode* sub = s->tree.appendChild(c);
    sub->setValue(ql::ColTitle, "s");
    ql::TreeNode* a = s->tree.appendChild(sub);
    a->setValue(ql::ColTitle, "page");
    a->setValue(ql::ColFileName, "page.html");
    ql::fuzz::writeFile(folder.path() / "page.html", "");
    fs::create_directories(folder.path() / "notes");
    return s;
  }();

  FuzzedDataProvider input(data, size);
  checkNoteName(state->baseDir, input.ConsumeRandomLengthString(512));
  const std::string page = ql::ArticleLocation(state->baseDir, "page.html");
  checkNoteFile(*state, page, input.ConsumeRandomLengthString(8192));
  checkEditorText(*state, page, input.ConsumeRemainingBytesAsString());
  return 0;
}
