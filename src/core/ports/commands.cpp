/*
 * Keeps the fixed descriptions of the program's commands in one compile-time table and finds rows
 * in it by command or by name. Position is the key: a row's index equals the numeric value of its
 * Command, which a compile-time check enforces and which lets CommandInfoOf index the table
 * instead of searching. CommandNamed has no such shortcut and scans the names in order. Nothing
 * here changes at run time, so no call has to come first and the references and views handed out
 * stay valid. A new command needs its enum entry and row at one position.
 */
#include "core/ports/commands.h"

#include <array>

namespace ql {
namespace {

// Each row gives the id, the lookup name, the menu caption, the key sequence, a longer hint, the
// icon and a flag that is false for just eight rows: Back, Forward, NoteAdd, NoteDelete, NoteSave,
// DelAllNotes, FontSizeUp and FontSizeDown. In Qt an ampersand in a caption marks the letter after
// it as the mnemonic, so it can stand inside a word, as in the caption of Move. No key sequence is
// used by two rows; keep it so, since Qt treats a shortcut bound twice in the same context as
// ambiguous and triggers neither action.
constexpr std::array<CommandInfo, kCommandCount> kTable = {{
    {Command::AppExit, "acAppExit", "&Выход", "Alt+F4", "Завершить работу с программой",
     CommandIcon::Close, true},
    {Command::InterfaceStandard, "acInterfaceStandard", "&Стандартный", "Ctrl+F1",
     "Стандартный вид панелей инструментов", CommandIcon::None, true},
    {Command::InterfaceEx, "acInterfaceEx", "&Расширенный", "Ctrl+F2",
     "Расширенный вид панелей инструментов", CommandIcon::None, true},
    {Command::InterfaceFlat, "acInterfaceFlat", "&Плоский", "Ctrl+F3",
     "Плоский вид панелей инструментов", CommandIcon::None, true},
    {Command::RestoreToolbars, "acRestoreToolbars", "Первоначальный расклад", "", "",
     CommandIcon::None, true},
    {Command::TreeList, "acTreeList", "&Показать дерево статей", "F11", "Показать дерево статей",
     CommandIcon::None, true},
    {Command::Expand, "acExpand", "&Развернуть весь список", "Ctrl+Alt+Down",
     "Развернуть все категории", CommandIcon::None, true},
    {Command::Collapse, "acCollapse", "&Свернуть весь список", "Ctrl+Alt+Up",
     "Свернуть все категории", CommandIcon::None, true},
    {Command::SortName, "acSortName", "По &названию", "", "Сортировать дерево по названиям",
     CommandIcon::None, true},
    {Command::SortCount, "acSortCount", "По &количеству вложений", "",
     "Сортировать дерево по количеству вложений", CommandIcon::None, true},
    {Command::SortOrder, "acSortOrder", "&Изменить порядок", "",
     "Изменить порядок сортировки на обратный", CommandIcon::None, true},
    {Command::AddCategory, "acAddCategory", "Добавить &категорию...", "Alt+Ins",
     "Добавить новую категорию или подкатегорию", CommandIcon::None, true},
    {Command::AddArticle, "acAddArticle", "Добавить &статью...", "Ins", "Добавить новую статью",
     CommandIcon::None, true},
    {Command::DelArticleOrCat, "acDelArticleOrCat", "&Удалить статью", "Ctrl+Del",
     "Удаление статьи или категории", CommandIcon::None, true},
    {Command::Move, "acMove", "Пере&местить...", "", "Переместить статью или подкатегорию",
     CommandIcon::None, true},
    {Command::CheckFavorite, "acCheckFavorite", "&избранную", "Ctrl+1",
     "Отметить статью как избранную", CommandIcon::None, true},
    {Command::CheckNew, "acCheckNew", "&новую", "Ctrl+2", "Отметить статью как новую",
     CommandIcon::None, true},
    {Command::CheckReaded, "acCheckReaded", "&прочитанную", "Ctrl+3",
     "Отметить статью как прочитанную", CommandIcon::None, true},
    {Command::CheckNonReaded, "acCheckNonReaded", "н&епрочитанную", "Ctrl+4",
     "Отметить статью как непрочитанную", CommandIcon::None, true},
    // Alt+Enter means the main Enter key as well as the keypad's; menus show
    // the first sequence, which Qt names "Alt+Enter".
    {Command::ArticlesProperties, "acArticlesProperties", "С&войства статьи...",
     "Alt+Enter; Alt+Return", "Изменить параметры статьи", CommandIcon::None, true},
    {Command::TreeLoad, "acTreeLoad", "&Загрузить дерево...", "Ctrl+O",
     "Загрузить дерево статей из файла", CommandIcon::None, true},
    {Command::TreeSave, "acTreeSave", "Со&хранить дерево...", "Ctrl+S",
     "Сохранить дерево статей в файл", CommandIcon::None, true},
    {Command::TreeClear, "acTreeClear", "О&чистить дерево", "", "Удалить все статьи из дерева",
     CommandIcon::None, true},
    {Command::TreeUndo, "acTreeUndo", "&Отменить действие", "Ctrl+Z", "Отменить последнее действие",
     CommandIcon::Left, true},
    {Command::TreeRedo, "acTreeRedo", "&Вернуть действие", "Ctrl+Y", "Вернуть отменённое действие",
     CommandIcon::Right, true},
    {Command::Blank, "acBlank", "&Пустая страница", "", "Показать пустую страницу",
     CommandIcon::None, true},
    {Command::Back, "acBack", "Перейти &назад", "Alt+Left", "Перейти к предыдущей странице",
     CommandIcon::Back, false},
    {Command::Forward, "acForward", "Перейти &вперёд", "Alt+Right", "Перейти к следующей странице",
     CommandIcon::Forward, false},
    {Command::Stop, "acStop", "О&становить загрузку", "Esc", "Остановить загрузку страницы",
     CommandIcon::Stop, true},
    {Command::Refresh, "acRefresh", "О&бновить страницу", "F5", "Загрузить страницу заново",
     CommandIcon::Reload, true},
    {Command::GoAddress, "acGoAddress", "&Перейти по адресу", "",
     "Перейти по адресу из адресной строки", CommandIcon::Play, true},
    {Command::NoteAdd, "acNoteAdd", "&Добавить заметки", "", "Добавить/изменить заметки о статье",
     CommandIcon::None, false},
    {Command::NoteDelete, "acNoteDelete", "&Убрать примечание", "", "Убрать примечание",
     CommandIcon::Discard, false},
    {Command::NoteSave, "acNoteSave", "&Сохранить...", "Ctrl+Shift+S", "Сохранить примечание",
     CommandIcon::Save, false},
    {Command::NoteLoad, "acNoteLoad", "&Загрузить...", "", "Загрузить примечание",
     CommandIcon::Open, true},
    {Command::NoteLockPanel, "acNoteLockPanel", "&Закрепить примечание", "",
     "Закрепить панель примечания", CommandIcon::Pin, true},
    {Command::DelAllNotes, "acDelAllNotes", "&Удалить все примечания", "",
     "Удалить примечания ко всем статьям", CommandIcon::None, false},
    {Command::FontSizeUp, "acFontSizeUp", "У&величить", "Ctrl+Shift+Up",
     "Увеличить размер шрифта статей", CommandIcon::None, false},
    {Command::FontSizeDown, "acFontSizeDown", "У&меньшить", "Ctrl+Shift+Down",
     "Уменьшить размер шрифта статей", CommandIcon::None, false},
    {Command::SaveHTML, "acSaveHTML", "&Сохранить HTML-страницу...", "Ctrl+Alt+S",
     "Сохранить статью со всеми файлами", CommandIcon::Save, true},
    {Command::Print, "acPrint", "Пе&чать", "Ctrl+P", "Печатать страничку", CommandIcon::Print,
     true},
    {Command::Source, "acSource", "&Исходный код", "", "Просмотреть HTML-код статьи",
     CommandIcon::None, true},
    {Command::BrowserOptions, "acBrowserOptions", "&Настройки браузера...", "F4",
     "Вывести окно настроек браузера", CommandIcon::None, true},
    {Command::Search, "acSearch", "По&иск статей", "F3", "Искать статьи по названию",
     CommandIcon::DetailedView, true},
    {Command::SearchInArticlesText, "acSearchInArticlesText", "Искать по &тексту...", "Ctrl+F",
     "Искать по содержимому статьи", CommandIcon::None, true},
    {Command::ShowFavorite, "acShowFavorite", "&избранные", "", "Показать избранные статьи",
     CommandIcon::None, true},
    {Command::ShowNew, "acShowNew", "&новые", "", "Показать новые статьи", CommandIcon::None, true},
    {Command::ShowReaded, "acShowReaded", "&прочитанные", "", "Показать прочитанные статьи",
     CommandIcon::None, true},
    {Command::ShowNonReaded, "acShowNonReaded", "н&епрочитанные", "",
     "Показать непрочитанные статьи", CommandIcon::None, true},
    {Command::ArticlesWithNote, "acArticlesWithNote", "С при&мечанием", "",
     "Показать статьи с примечанием", CommandIcon::None, true},
    {Command::ArticlesWithoutNote, "acArticlesWithoutNote", "Бе&з примечания", "",
     "Показать статьи без примечания", CommandIcon::None, true},
    {Command::ArticlesLooked, "acArticlesLooked", "Прос&мотренные", "",
     "Показать просмотренные статьи", CommandIcon::None, true},
    {Command::ArticlesNotLooked, "acArticlesNotLooked", "Непросмотренн&ые", "",
     "Показать непросмотренные статьи", CommandIcon::None, true},
    {Command::Pointer, "acPointer", "&Указатель", "F6", "Список всех работ", CommandIcon::None,
     true},
    {Command::RandArticle, "acRandArticle", "&Случайная статья", "F7", "Открыть случайную статью",
     CommandIcon::ContentsView, true},
    {Command::ShowFoundedArticles, "acShowFoundedArticles", "Показать &найденные статьи",
     "Ctrl+F11", "Показать список найденных статей", CommandIcon::None, true},
    {Command::AllArticlesList, "acAllArticlesList", "&Все статьи списком", "",
     "Отобразить все статьи списком", CommandIcon::None, true},
    {Command::Authors, "acAuthors", "Показать всех &авторов", "F9",
     "Показать всех авторов и их работы", CommandIcon::None, true},
    {Command::AuthorsRating, "acAuthorsRating", "&Рейтинг авторов", "",
     "Рейтинг авторов коллекции статей", CommandIcon::None, true},
    {Command::GetNewArticles, "acGetNewArticles", "Скачать &новые статьи...", "F12",
     "Скачать новые статьи с сайта", CommandIcon::Down, true},
    {Command::TreeStat, "acTreeStat", "Статистика &дерева...", "", "Структурный анализ дерева",
     CommandIcon::None, true},
    {Command::AppInIE, "acAppInIE", "&Интеграция программы...", "",
     "Интеграция программы в рабочий стол", CommandIcon::None, true},
    {Command::GetNews, "acGetNews", "Узнать &новости", "", "Узнать последние новости проекта",
     CommandIcon::None, true},
    {Command::ProjectHome, "acProjectHome", "&Перейти на сайт проекта", "",
     "Перейти на web-сайт проекта", CommandIcon::Home, true},
    {Command::SendArticleByMail, "acSendArticleByMail", "Отправить свою стать&ю", "",
     "Сделать свой вклад в развитие проекта - отправить свою работу", CommandIcon::NewFolder, true},
    {Command::SayToFriend, "acSayToFriend", "&Сообщить другу о проекте...", "",
     "Рассказать об этом проекте по электронной почте", CommandIcon::None, true},
    {Command::Help, "acHelp", "&Вызов справки", "F1", "Показать содержание справки",
     CommandIcon::Help, true},
    {Command::SendBagsRep, "acSendBagsRep", "Написать о найденной о&шибке", "",
     "Сообщить об ошибке в программе", CommandIcon::None, true},
    {Command::ReviewsAndOffers, "acReviewsAndOffers", "&Отзывы и предложения", "",
     "Отправить отзыв или предложение", CommandIcon::None, true},
    {Command::HowToBeAuthor, "acHowToBeAuthor", "Как с&тать автором?", "",
     "Как стать автором проекта", CommandIcon::None, true},
    {Command::VersionNews, "acVersionNews", "Что &нового в версии?", "",
     "Новое в этой версии программы", CommandIcon::None, true},
    {Command::ShortCuts, "acShortCuts", "&Горячие клавиши", "", "Список горячих клавиш",
     CommandIcon::None, true},
    {Command::Advices, "acAdvices", "Полезные &советы", "",
     "Полезные советы по работе с программой", CommandIcon::None, true},
    {Command::About, "acAbout", "О програ&мме...", "", "О программе", CommandIcon::None, true},
}};

// Walks the table and compares each id with its index. Being constexpr it can run inside the
// static_assert below, so a wrong order stops the build and the check costs nothing at run time.
// If the InterfaceStandard row were missing, InterfaceEx, whose value is 2, would sit at index 1
// and the function would return false there. Swapping two rows fails in the same way, at the
// earlier of the two.
constexpr bool inEnumOrder() {
  for (std::size_t i = 0; i < kTable.size(); ++i)
    if (static_cast<std::size_t>(kTable[i].id) != i)
      return false;
  return true;
}
// CommandInfoOf depends on this: without it, a row in the wrong place would still compile and the
// command would silently get another one's caption, keys and icon. Surplus rows are caught by the
// array type, since more rows than kCommandCount do not compile.
static_assert(inEnumOrder(), "the rows follow the order of enum Command");

} // namespace

// Gives callers the rows in enum order without copying them. The span points at the static table,
// so it can be kept, and an index into it can be turned back into a Command by a cast; index 5,
// for example, is TreeList. The texts are as written in the source, unlike the titles of the fixed
// page table, which are converted to Windows-1251 first.
std::span<const CommandInfo> CommandTable() {
  return kTable;
}

// Constant-time lookup that relies on the checked row order: Command::InterfaceEx has the value 2
// and so gets the third row. There is no result for an unknown command, so the argument has to be
// one of the enumerators; a number cast to Command has to be range-checked by the caller, because
// the array's operator[] promises no check. The reference is to the static row, so it can be held
// without a copy.
const CommandInfo& CommandInfoOf(Command command) {
  return kTable[static_cast<std::size_t>(command)];
}

// Finds the command whose name equals the given text exactly, prefix and letter case included:
// "acStop" gives Command::Stop, while "Stop" and "acstop" give none. The names have to stay
// distinct, because the scan returns the first match and a later duplicate could never be found.
// Renaming a row also changes what this accepts, even though the enum stays the same.
std::optional<Command> CommandNamed(std::string_view name) {
  for (const CommandInfo& info : kTable)
    if (name == info.name)
      return info.id;
  // An unknown name is an ordinary result rather than an error, so callers have to test the
  // optional before using it.
  return std::nullopt;
}

} // namespace ql
