/*
 * Pins down the fixed texts and small text rules around the desktop: mail links, short hints,
 * desktop entry files, tips, hot keys and lists of information. Each test passes literal input to
 * a function and compares the result with text or counts written out here, so a change of wording
 * in the program has to be made here too. The tests share no state and can run in any order.
 */
#include "core/commands/desktop/desktop_commands.h"
#include "core/desktop/desktop_file.h"
#include "core/desktop/mail_links.h"
#include "core/desktop/short_hint.h"
#include "core/forms/info_texts.h"

#include <gtest/gtest.h>
#include <vector>

namespace ql::desktop {
namespace {

TEST(TellAFriend, MatchesTheExampleWithCyrillicAsUtf8PercentEncoding) {
  // The address of the description, its Cyrillic letters percent-encoded
  // in UTF-8 and nothing else changed.
  EXPECT_EQ(TellAFriendAddress("Ivan"),
            "mailto:friend@example.org?subject=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82%2C%20%D1%8D%D1"
            "%82%D0%BE%20%D1%8F%20Ivan&body=%D0%97%D0%B0%D0%B9%D0%B4%D0%B8%20%D0%BD%D0%B0%20http:"
            "//quillora.example.org%20%D0%A2%D0%B5%D0%B1%D0%B5%20%D0%BF%D0%BE%D0%BD%D1%80%D0%B0%"
            "D0%B2%D0%B8%D1%82%D1%81%D1%8F%21%20%3B%29");
}

TEST(TellAFriend, NameEdgeCases) {
  struct Case {
    const char* name;
    const char* subjectEnd;
  };
  // Each expected piece runs on to "&body=", so it also proves that nothing follows the name in
  // the subject. In "a&b c" the ampersand becomes %26; left bare it would start a new field of the
  // address. An empty name is replaced by Unknown.
  const Case cases[] = {
      {"", "%20Unknown&body="},
      {"ivan.petrov", "%20ivan.petrov&body="},
      // A character that would end the subject or the address is encoded.
      {"a&b c", "%20a%26b%20c&body="},
      {"Иван", "%20%D0%98%D0%B2%D0%B0%D0%BD&body="},
  };
  for (const Case& c : cases)
    EXPECT_NE(TellAFriendAddress(c.name).find(c.subjectEnd), std::string::npos) << c.name;
}

TEST(MailLinks, NewArticleMail) {
  EXPECT_EQ(NewArticleMailAddress(), "mailto:quillora@example.org?subject=NewArticle");
}

TEST(ShortHintRule, CaptionOfTheFirstActionWithTheHint) {
  // The first action has the wanted hint but a name with a leading underscore, and such actions
  // are passed over. The fourth differs from the third only in spaces and letter case, which the
  // comparison ignores.
  const std::vector<HintedAction> actions = {
      {"_hidden", "Скрытая", "Загрузить новые статьи с сайта проекта"},
      {"acEmpty", "Пустая", ""},
      {"acGetNewArticles", "Скачать &новые статьи...", "Загрузить новые статьи с сайта проекта"},
      {"acSecond", "Второе &действие", "  загрузить НОВЫЕ статьи с сайта проекта "},
      {"_only", "Своя", "Подсказка без пары"},
  };
  // The found caption loses its "&" and its closing dots: "Скачать &новые статьи..." gives
  // "Скачать новые статьи".
  EXPECT_EQ(ShortHintRule(actions, "Загрузить новые статьи с сайта проекта"),
            "Скачать новые статьи");
  // The same hint on a later action gives the first action's caption.
  EXPECT_EQ(ShortHintRule(actions, actions[3].hint), "Скачать новые статьи");
  // The only action with this hint is one that is passed over, so the hint itself comes back, just
  // as for a hint that no action has.
  EXPECT_EQ(ShortHintRule(actions, "Подсказка без пары"), "Подсказка без пары");
  EXPECT_EQ(ShortHintRule(actions, "Нет такой"), "Нет такой");
}

TEST(ShortHintRule, CommandTooltipsOfTheWindow) {
  EXPECT_EQ(CommandTooltip(Command::Help), "Вызов справки");
  EXPECT_EQ(CommandTooltip(Command::About), "О программе");
}

TEST(DesktopFile, ValuesRoundTripAndReplace) {
  // The values hold a backslash, a leading space and a line break. Written raw, the line break
  // would end the entry, so the writer has to escape such characters and the reader undo it.
  const std::string text = DesktopEntryText(
      {{"Name", "QL Mail"}, {"Icon", "/a b/c\\d.ico"}, {"Comment", " lead\nline"}});
  EXPECT_EQ(DesktopEntryValue(text, "Icon"), "/a b/c\\d.ico");
  EXPECT_EQ(DesktopEntryValue(text, "Comment"), " lead\nline");
  EXPECT_EQ(DesktopEntryValue(text, "Exec"), std::nullopt);
  // Both groups have an Icon key here. Only the one in the desktop entry group may change, and the
  // other group must come through as it was.
  const std::string replaced = WithDesktopValue(text + "[Other]\nIcon=x\n", "Icon", "/new.ico");
  EXPECT_EQ(DesktopEntryValue(replaced, "Icon"), "/new.ico");
  EXPECT_NE(replaced.find("[Other]\nIcon=x\n"), std::string::npos);
  // The key is missing here, so it is added instead of replaced.
  EXPECT_EQ(DesktopEntryValue(WithDesktopValue("[Desktop Entry]\nName=a\n", "Icon", "i"), "Icon"),
            "i");
  EXPECT_EQ(DesktopEntryValue("[Other]\nIcon=x\n", "Icon"), std::nullopt);
}

TEST(DesktopFile, ExecArguments) {
  EXPECT_EQ(ExecArgument("/usr/bin/quillora"), "/usr/bin/quillora");
  EXPECT_EQ(ExecArgument("/opt/my app/q"), "\"/opt/my app/q\"");
  // Quotes are put around an argument only when it needs them, and inside them the dollar sign,
  // double quote, backquote and backslash each get a backslash. A percent sign is doubled instead,
  // as it would otherwise begin a field code, and needs no quotes.
  EXPECT_EQ(ExecArgument("a$b\"c`d\\e"), "\"a\\$b\\\"c\\`d\\\\e\"");
  EXPECT_EQ(ExecArgument("100%"), "100%%");
}

TEST(InfoTexts, TipsWrapAtBothEnds) {
  ASSERT_EQ(Tips().size(), 19u);
  // With 19 tips the indices run from 0 to 18, so a step back from 0 gives 18 and a step on from
  // 18 gives 0.
  EXPECT_EQ(StepTip(0, -1), 18);
  EXPECT_EQ(StepTip(18, 1), 0);
  EXPECT_EQ(StepTip(5, 1), 6);
  EXPECT_STREQ(Tips()[18].caption, "Очистить список урлов");
  EXPECT_EQ(Tips()[11].text.back(), ' ');
}

TEST(InfoTexts, HotKeysAreTheListOfTheHelpMenu) {
  const std::vector<std::vector<std::string>> groups = {
      {"Alt+Ins - добавить категорию", "Ins - добавить статью", "Ctrl+Del - удалить статью",
       "Alt+Enter - свойства статьи"},
      {"F3 - поиск статей", "Ctrl+Enter - найти следующее", "Shift+Enter - найти предыдущее"},
      {"Ctrl+F - поиск по тексту", "Ctrl+A - выделить все найденное", "F6 - указатель",
       "F7 - случайная статья", "Alt+F4 - закрыть программу"},
      {"Ctrl+S - сохранить дерево", "Ctrl+O - загрузить дерево"},
      {"Ctrl+Z - отменить действие", "Ctrl+Y - вернуть действие"},
      {"Ctrl+F6 - передать фокус полю адреса", "Shift+Del - очистить список адресов"},
      {"Shift+Ctrl+S - сохранить примечание", "Ctrl+Alt+S - сохранить страницу"},
      {"F1 - вызов справки", "F10 - перейти в меню"},
      {"Ctrl+1 отметить статью как избранную", "Ctrl+2 отметить статью как новую",
       "Ctrl+3 отметить статью как прочитанную", "Ctrl+4 отметить статью как непрочитанную"},
      {"Ctrl+F1 - интерфейс стандартный", "Ctrl+F2 - интерфейс расширенный",
       "Ctrl+F3 - интерфейс плоский"},
      {"F11 - показать дерево статей", "Ctrl+F11 - показать найденные статьи"},
      {"Ctrl+Alt+Down - развернуть список статей", "Ctrl+Alt+Up - свернуть список статей"},
      {"Shift+Ctrl+Down - уменьшить размер шрифта", "Shift+Ctrl+Up - увеличить размер шрифта"},
      {"Ctrl+P - печать", "F4 - настройки браузера"},
      {"Alt+Left - перейти назад", "Alt+Right - перейти вперед"},
      {"F12 - загрузка новых статей"},
      {"Esc - остановить загрузку", "F5 - обновить страницу"},
      {"Ctrl+F6 - перейти в поле адреса"},
  };
  std::string expected;
  // A group's first line is set off by a blank line, the others by a single break, and the very
  // first line by nothing. The test for the first line compares addresses, so `line` must stay a
  // reference; a copy would never match.
  for (const auto& group : groups)
    for (const std::string& line : group)
      expected += (expected.empty() ? "" : (&line == &group.front() ? "\n\n" : "\n")) + line;
  EXPECT_EQ(JoinLines(HotKeyLines()), expected);
  // 43 lines of keys and 17 blank lines between the 18 groups make 60.
  EXPECT_EQ(HotKeyLines().size(), 60u);
}

TEST(InfoTexts, NewInVersionShape) {
  const auto lines = NewInVersionLines();
  ASSERT_EQ(lines.size(), 78u);
  // The other 19 of the 78 lines are empty strings that separate the sections. They must not be
  // null, since the count reads the first character of each line.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const char* l) { return *l != 0; }), 59);
  EXPECT_STREQ(lines.front(), "Быстрая загрузка большого количества статей");
  EXPECT_STREQ(lines.back(), "Функционально наполненный, но полостью понятный интерфейс");
  const auto testers = BetaTesters();
  ASSERT_EQ(testers.size(), 8u);
  EXPECT_EQ(testers[0].name, "Участник 1");
  EXPECT_EQ(testers[7].mail, "participant8@example.org");
}

} // namespace
} // namespace ql::desktop
