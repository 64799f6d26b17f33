#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace ql {

// Every command of the main window, in the order of the command table.
enum class Command : int {
  AppExit,
  InterfaceStandard,
  InterfaceEx,
  InterfaceFlat,
  RestoreToolbars,
  TreeList,
  Expand,
  Collapse,
  SortName,
  SortCount,
  SortOrder,
  AddCategory,
  AddArticle,
  DelArticleOrCat,
  Move,
  CheckFavorite,
  CheckNew,
  CheckReaded,
  CheckNonReaded,
  ArticlesProperties,
  TreeLoad,
  TreeSave,
  TreeClear,
  TreeUndo,
  TreeRedo,
  Blank,
  Back,
  Forward,
  Stop,
  Refresh,
  GoAddress,
  NoteAdd,
  NoteDelete,
  NoteSave,
  NoteLoad,
  NoteLockPanel,
  DelAllNotes,
  FontSizeUp,
  FontSizeDown,
  SaveHTML,
  Print,
  Source,
  BrowserOptions,
  Search,
  SearchInArticlesText,
  ShowFavorite,
  ShowNew,
  ShowReaded,
  ShowNonReaded,
  ArticlesWithNote,
  ArticlesWithoutNote,
  ArticlesLooked,
  ArticlesNotLooked,
  Pointer,
  RandArticle,
  ShowFoundedArticles,
  AllArticlesList,
  Authors,
  AuthorsRating,
  GetNewArticles,
  TreeStat,
  AppInIE,
  GetNews,
  ProjectHome,
  SendArticleByMail,
  SayToFriend,
  Help,
  SendBagsRep,
  ReviewsAndOffers,
  HowToBeAuthor,
  VersionNews,
  ShortCuts,
  Advices,
  About,
};
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::About) + 1;

// The picture of a command: one of the style's standard icons, or none.
enum class CommandIcon {
  None,
  Apply,
  Back,
  Close,
  ContentsView,
  DetailedView,
  Discard,
  Down,
  File,
  Forward,
  Help,
  Home,
  Left,
  NewFolder,
  Open,
  Pin, // off and on look different
  Play,
  Print,
  Reload,
  Right,
  Save,
  Stop,
};

// One row of the command table. Texts are UTF-8; `name` is the action's
// object name, which stored layouts and tests know it by; `shortcut` holds
// one key sequence or several separated by "; ".
struct CommandInfo {
  Command id;
  const char* name;
  const char* caption;
  const char* shortcut;
  const char* hint;
  CommandIcon icon;
  bool works; // false: its behaviour is not in this build, it stays disabled
};

// The command table: every menu, toolbar and the edit logic read it.
std::span<const CommandInfo> CommandTable();
const CommandInfo& CommandInfoOf(Command command);
std::optional<Command> CommandNamed(std::string_view name);

} // namespace ql
