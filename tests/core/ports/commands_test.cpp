/*
 * Checks the command table: each row can be found by its id and by its name, names do not repeat,
 * and selected commands carry the exact hint texts. A new command needs its row here to satisfy
 * both the count and the lookups.
 */
#include "core/ports/commands.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace ql {
namespace {

// insert reports false for a name already seen, which exposes duplicates. Comparing addresses
// shows that the lookup by id returns the table's own row, so two rows with one id would fail.
// Unknown names give nullopt instead of some default command.
TEST(CommandTableTest, EveryCommandHasOneRowFoundByItsName) {
  std::set<std::string> names;
  for (const CommandInfo& info : CommandTable()) {
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
    EXPECT_EQ(&CommandInfoOf(info.id), &info);
    EXPECT_EQ(CommandNamed(info.name), info.id) << info.name;
    if (info.id != Command::RestoreToolbars) { // the one command without a hint
      EXPECT_STRNE(info.hint, "") << info.name;
    }
  }
  EXPECT_EQ(names.size(), kCommandCount);
  EXPECT_EQ(CommandNamed("acNone"), std::nullopt);
  EXPECT_EQ(CommandNamed("AppExit"), std::nullopt);
}

// EXPECT_STREQ compares the characters; comparing the pointers would say nothing about the text.
TEST(CommandTableTest, HintsOfTheNotesBrowserAndListCommands) {
  const struct {
    Command command;
    const char* hint;
  } cases[] = {
      {Command::NoteAdd, "Добавить/изменить заметки о статье"},
      {Command::NoteDelete, "Убрать примечание"},
      {Command::NoteSave, "Сохранить примечание"},
      {Command::NoteLoad, "Загрузить примечание"},
      {Command::NoteLockPanel, "Закрепить панель примечания"},
      {Command::SaveHTML, "Сохранить статью со всеми файлами"},
      {Command::Print, "Печатать страничку"},
      {Command::Source, "Просмотреть HTML-код статьи"},
      {Command::BrowserOptions, "Вывести окно настроек браузера"},
      {Command::SearchInArticlesText, "Искать по содержимому статьи"},
      {Command::Pointer, "Список всех работ"},
      {Command::RestoreToolbars, ""},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(CommandInfoOf(c.command).hint, c.hint) << CommandInfoOf(c.command).name;
}

} // namespace
} // namespace ql
