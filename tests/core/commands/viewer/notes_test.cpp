#include "core/catalogue/note_file.h"
#include "core/ports/file_dialogs.h"
#include "viewer_fixture.h"

#include <optional>

namespace ql::test {
namespace {

namespace fs = std::filesystem;

TEST(NoteFileNameTest, NamesFollowThePagesFile) {
  const fs::path base = "/archive/base";
  const struct {
    const char* location;
    const char* note;
  } cases[] = {
      {"/archive/base/form_show.html", "form_show.txt"},
      {"/archive/base/readme", "readme"},
      {"/archive/base/_temp_.html", "_temp_.txt"},
      {"/archive/base/_all_articles_.html", "_all_articles_.txt"},
      {"C:\\QL6\\base\\sub\\page.old.htm", "page.old.txt"},
      {"/archive/base.d/readme", "readme"},
  };
  // The note always lands directly in the notes folder of the base, whatever folder the page is
  // in: sub\page.old.htm becomes notes/page.old.txt. Only the last extension is replaced, a name
  // without one gets none, and both kinds of slash separate folders.
  for (const auto& c : cases)
    EXPECT_EQ(NoteFileName(base, c.location), base / "notes" / c.note) << c.location;
  EXPECT_EQ(ReplaceExtension("  a/b.html ", "txt"), "a/b.txt");
  // The dot belongs to the folder, so the file has no extension to replace.
  EXPECT_EQ(ReplaceExtension("a.d/b", "txt"), "a.d/b");
}

// Records each request to open a file and returns the same `answer` every time; an empty one
// stands for a cancelled dialog.
class ScriptedDialogs : public FileDialogs {
public:
  std::optional<fs::path> answer;
  std::vector<FileDialogRequest> requests;
  std::optional<fs::path> openFile(const FileDialogRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  std::optional<fs::path> saveFile(const FileDialogRequest&) override { return std::nullopt; }
};

class NotesTest : public ViewerFixture {
protected:
  NotesTest() {
    buildTree(state.tree,
              {{"Сети",
                {{"Сокеты",
                  {{"Эхо-сервер", "echo_server.html"}, {"Дейтаграммы", "udp_datagrams.html"}}}}}});
    dir.write("echo_server.html", "");
    dir.write("udp_datagrams.html", "");
    // The text has no line break at its end, while a saved note gets one. Comparing the bytes
    // later therefore shows whether the file was written again, even with the same text.
    dir.write("notes/echo_server.txt", text::win("Первая строка\r\nвторая"));
  }
  fs::path noteOf(const char* file) const { return NoteFileName(dir.path(), at(file)); }

  ScriptedDialogs dialogs;
};

// Each part of the panel changes once, to what the page shows: a part hidden
// and shown again, or a panel collapsed and opened again, is laid out and
// painted twice while the page loads.
TEST_F(NotesTest, AnOpenSetsEachPartOfThePanelOnce) {
  state.viewer.note.panelHeight = 120;
  const struct {
    const char* from;
    const char* to;
    std::vector<int> heights;
    int toolbarChanges;
  } cases[] = {
      {"echo_server.html", "echo_server.html", {120}, 0},
      {"udp_datagrams.html", "udp_datagrams.html", {2}, 0},
      {"udp_datagrams.html", "echo_server.html", {120}, 0},
      {"echo_server.html", "udp_datagrams.html", {2}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    // Set directly, not through `setPanelHeight`, so each row starts collapsed without adding to
    // the recorded heights.
    note.height = 2;
    open(at(c.from));
    note.heights.clear();
    note.toolbarChanges = 0;
    open(at(c.to));
    EXPECT_EQ(note.heights, c.heights);
    EXPECT_EQ(note.toolbarChanges, c.toolbarChanges);
  }
}

TEST_F(NotesTest, APageWithANoteOpensThePanelOthersCollapseIt) {
  state.viewer.note.panelHeight = 120;
  note.height = 2;
  open(at("echo_server.html"));
  EXPECT_EQ(note.editor, "Первая строка\nвторая");
  EXPECT_FALSE(note.isModified);
  EXPECT_EQ(note.height, 120);
  EXPECT_TRUE(note.toolbar);
  EXPECT_TRUE(state.viewer.note.addEnabled);
  EXPECT_TRUE(state.viewer.note.deleteEnabled);
  EXPECT_FALSE(state.viewer.note.saveEnabled);

  note.height = 150; // the user dragged the splitter
  // The page has no note, so the panel collapses to 2, but the dragged height of 150 is stored
  // first for the next page with a note. The toolbar stays, because a note can still be added to
  // an archive page.
  open(at("udp_datagrams.html"));
  EXPECT_EQ(note.editor, "");
  EXPECT_EQ(note.height, 2);
  EXPECT_EQ(state.viewer.note.panelHeight, 150);
  EXPECT_TRUE(note.toolbar);
  EXPECT_FALSE(state.viewer.note.deleteEnabled);

  open("http://quillora.example.org/");
  EXPECT_FALSE(note.toolbar);
  EXPECT_FALSE(state.viewer.note.addEnabled);
  // A web page has no note file, so each of the three commands stops with one message, and
  // NoteLoad does so before it shows the file dialog.
  NoteSave(state, ui, note);
  NoteLoad(state, ui, dialogs, note);
  NoteDelete(state, ui, note);
  ASSERT_EQ(ui.messages.size(), 3u);
  for (const auto& message : ui.messages)
    EXPECT_EQ(message.helpTopic, 54);
  EXPECT_TRUE(dialogs.requests.empty());
}

TEST_F(NotesTest, APinnedPanelKeepsItsHeight) {
  state.viewer.note.pinned = true;
  note.height = 80;
  open(at("udp_datagrams.html"));
  EXPECT_EQ(note.height, 80);
  // The pin holds for the collapse at start as well as for page changes and deletion.
  CollapseNotePanelAtStart(state, note);
  EXPECT_EQ(note.height, 80);
  open(at("echo_server.html"));
  NoteDelete(state, ui, note);
  EXPECT_EQ(note.height, 80);
  EXPECT_FALSE(fs::exists(noteOf("echo_server.html")));
}

TEST_F(NotesTest, EditingAndSaving) {
  open(at("udp_datagrams.html"));
  NoteAdd(state, note);
  // Opening the page without a note collapsed the panel from its initial 100 to 2; NoteAdd brings
  // the stored height back.
  EXPECT_EQ(note.height, 100);
  EXPECT_EQ(note.focused, 1);
  note.editor = "   ";
  NoteEdited(state, note);
  EXPECT_FALSE(state.viewer.note.saveEnabled); // a blank note is not saved
  EXPECT_TRUE(state.viewer.note.deleteEnabled);
  note.editor = "Заметка\nо сокетах";
  NoteEdited(state, note);
  EXPECT_TRUE(state.viewer.note.saveEnabled);
  // With the folder gone, the save has to create it again. It also turns each line feed into CR LF
  // and ends the last line with one.
  fs::remove_all(dir / "notes");
  NoteSave(state, ui, note);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(readBytes(noteOf("udp_datagrams.html")), text::win("Заметка\r\nо сокетах\r\n"));
  EXPECT_FALSE(note.isModified);
  EXPECT_FALSE(state.viewer.note.saveEnabled);

  // Leaves the file readable only, and the save must still replace its contents.
  fs::permissions(noteOf("udp_datagrams.html"), fs::perms::owner_read);
  note.editor = "Новая";
  NoteSave(state, ui, note);
  EXPECT_EQ(readBytes(noteOf("udp_datagrams.html")), text::win("Новая\r\n"));
}

TEST_F(NotesTest, ANoteThatTheCodePageCannotHoldIsNotSaved) {
  open(at("echo_server.html"));
  note.editor = "Жёлтый ✓ знак ✓ и €";
  NoteEdited(state, note);
  NoteSave(state, ui, note);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning);
  EXPECT_NE(ui.messages[0].text.find("✓"), std::string::npos);
  EXPECT_EQ(ui.messages[0].text.find("€"), std::string::npos);              // Windows-1251 has it
  EXPECT_EQ(ui.messages[0].text.find("✓"), ui.messages[0].text.rfind("✓")); // listed once
  // The refused save leaves the old file whole and the note marked as modified, so the typed text
  // still counts as unsaved.
  EXPECT_EQ(readBytes(noteOf("echo_server.html")), text::win("Первая строка\r\nвторая"));
  EXPECT_TRUE(note.isModified);
}

TEST_F(NotesTest, SavingNeedsAHardDisk) {
  open(at("echo_server.html"));
  // Changed only after the page is open, so the note is loaded as usual and just the writing
  // commands meet the refusal.
  state.startedFromHardDisk = false;
  note.editor = "x";
  NoteSave(state, ui, note);
  NoteDelete(state, ui, note);
  ASSERT_EQ(ui.messages.size(), 3u); // save refused, delete asked, then refused
  EXPECT_EQ(ui.messages[0].helpTopic, 55);
  EXPECT_EQ(ui.messages[2].helpTopic, 55);
  EXPECT_TRUE(fs::exists(noteOf("echo_server.html")));
  EXPECT_EQ(readBytes(noteOf("echo_server.html")), text::win("Первая строка\r\nвторая"));
}

TEST_F(NotesTest, LoadingFromAFile) {
  open(at("echo_server.html"));
  const fs::path source = dir.write("elsewhere.txt", text::win("Чужая\r\nзаметка"));
  dialogs.answer = source;
  // This one answer is used up by the first call, which therefore stops at the question about
  // replacing the text. The second call gets the default answer and goes on to the dialog.
  ui.answers = {MessageResult::Cancel};
  NoteLoad(state, ui, dialogs, note);
  EXPECT_EQ(ui.messages.back().helpTopic, 57);
  EXPECT_TRUE(dialogs.requests.empty());
  EXPECT_EQ(note.editor, "Первая строка\nвторая");

  NoteLoad(state, ui, dialogs, note);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].defaultExtension, "txt");
  EXPECT_EQ(dialogs.requests[0].filter, "Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");
  EXPECT_TRUE(dialogs.requests[0].mustExist);
  EXPECT_EQ(note.editor, "Чужая\nзаметка");
  EXPECT_TRUE(note.isModified);
  EXPECT_TRUE(state.viewer.note.saveEnabled);
  // Not written until saved.
  EXPECT_EQ(readBytes(noteOf("echo_server.html")), text::win("Первая строка\r\nвторая"));

  open(at("udp_datagrams.html")); // an empty editor asks nothing
  const auto asked = ui.messages.size();
  NoteLoad(state, ui, dialogs, note);
  EXPECT_EQ(ui.messages.size(), asked);
  EXPECT_EQ(note.editor, "Чужая\nзаметка");
}

TEST_F(NotesTest, DeletingClosesThePanelPixelByPixel) {
  open(at("echo_server.html"));
  ui.answers = {MessageResult::Cancel};
  NoteDelete(state, ui, note);
  EXPECT_TRUE(fs::exists(noteOf("echo_server.html")));
  // Drops the height recorded by the open, so the list below holds only the steps of the closing.
  note.heights.clear();
  note.editor = "";
  NoteEdited(state, note); // blank, yet still deletable
  NoteDelete(state, ui, note);
  EXPECT_EQ(ui.messages.back().helpTopic, 58);
  EXPECT_FALSE(fs::exists(noteOf("echo_server.html")));
  EXPECT_FALSE(state.viewer.note.deleteEnabled);
  EXPECT_FALSE(state.viewer.note.saveEnabled);
  // The panel shrinks from 100 to 2 one pixel at a time: 99, 98 and so on down to 2 makes 98
  // steps. The remembered height stays 100, so the next note opens at full size.
  ASSERT_EQ(note.heights.size(), 98u);
  EXPECT_EQ(note.heights.front(), 99);
  EXPECT_EQ(note.heights.back(), 2);
  EXPECT_EQ(state.viewer.note.panelHeight, 100);
}

TEST_F(NotesTest, TempPageAndGeneratedPagesShareNotesByFileName) {
  state.viewer.tempPageTitle = text::win("Эхо-сервер");
  dir.write(kTempPageName, "");
  // The temporary page carries the title of an article that has its own note, yet this file is the
  // one shown, before and after the title changes: the file name decides.
  dir.write("notes/_temp_.txt", "temp");
  open(TempPageLocation(dir.path()));
  EXPECT_EQ(note.editor, "temp");
  state.viewer.tempPageTitle = text::win("Сокеты");
  open(at("echo_server.html"));
  open(TempPageLocation(dir.path()));
  EXPECT_EQ(note.editor, "temp");
}

TEST_F(NotesTest, DeletingAllNotes) {
  EXPECT_TRUE(DelAllNotesEnabled(state, true));
  EXPECT_FALSE(DelAllNotesEnabled(state, false));
  ui.answers = {MessageResult::Cancel};
  DelAllNotes(state, ui);
  EXPECT_EQ(ui.messages.back().helpTopic, 49);
  EXPECT_TRUE(fs::exists(dir / "notes"));
  // The Cancel was used up above, so this call deletes the folder and reports it with a second
  // message after the question.
  DelAllNotes(state, ui);
  EXPECT_EQ(ui.messages.back().helpTopic, 62);
  EXPECT_EQ(ui.messages.back().kind, MessageKind::Information);
  EXPECT_FALSE(fs::exists(dir / "notes"));
  EXPECT_FALSE(DelAllNotesEnabled(state, true));

  // The folder is made again so that its absence cannot be the reason for the refusal.
  fs::create_directories(dir / "notes");
  state.startedFromHardDisk = false;
  const auto asked = ui.messages.size();
  DelAllNotes(state, ui); // silently refused
  EXPECT_EQ(ui.messages.size(), asked);
  EXPECT_TRUE(fs::exists(dir / "notes"));
}

} // namespace
} // namespace ql::test
