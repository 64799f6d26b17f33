#pragma once

#include "core/catalogue/tree_list.h"
#include "core/search/match.h"

#include <array>
#include <string>
#include <vector>

namespace ql {
struct MainState;
}

namespace ql::search {

// Texts of the dialog TfmSearch (UTF-8) for the window that shows it.
namespace dialog_text {
inline constexpr const char* kCaption = "Поиск статей";
inline constexpr const char* kPageCriteria = "Критерии поиска";
inline constexpr const char* kPageMore = "Дополнительно";
inline constexpr const char* kSearchLabel = "Введите &ключевые слова";
inline constexpr const char* kModeGroup = "Искать";
inline constexpr const char* kExact = "&Точную фразу";
inline constexpr const char* kAllWords = "Вхождение &всех слов";
inline constexpr const char* kAnyWord = "Наличие &любого слова";
inline constexpr const char* kOptionsGroup = "Опции";
inline constexpr const char* kInCaptions = "Только в &заголовках";
inline constexpr const char* kWholeWords = "Слова &целиком";
inline constexpr const char* kSameWords = "&Искать похожие слова";
inline constexpr const char* kCaseSensitive = "&Учитывать регистр";
inline constexpr const char* kInFound = "Искать в &найденном";
inline constexpr const char* kStatesGroup = "Искать среди статей";
inline constexpr const char* kCatsGroup = "Искать в категориях";
inline constexpr const char* kOk = "&Найти";
inline constexpr const char* kCancel = "&Закрыть";
inline constexpr const char* kHelp = "&Справка";
inline constexpr std::array<const char*, 4> kStates = {"Избранных", "Новых", "Прочитанных",
                                                       "Непрочитанных"};
} // namespace dialog_text

inline constexpr int kSearchHelpTopic = 12;

struct CheckItem {
  std::string caption; // Windows-1251
  bool checked = true;
};

// The state of every control of the search dialog; the window mirrors it.
// Texts are Windows-1251.
struct SearchDialog {
  SearchDialog();

  // Page "Критерии поиска".
  std::string text;               // edSearch
  std::vector<std::string> items; // edSearch's list, sorted
  SearchMode checkedMode = SearchMode::ExactPhrase;
  bool wordModesEnabled = false; // rbAllWords and rbAnyWord
  bool searchInCaptions = true;
  bool wholeWords = false;
  bool searchSameWords = true;
  bool caseSensitive = false;
  bool caseSensitiveEnabled = false;
  bool searchInFounded = false;
  bool searchInFoundedEnabled = false;

  // Page "Дополнительно": favourite, new, read, unread.
  std::array<CheckItem, 4> states;
  std::vector<CheckItem> cats; // one per category, in tree order

  bool enabled = true; // false while a run lasts
  SearchMode rememberedMode = SearchMode::AllWords;
  ResultList foundCopy; // the previous results, for the search in found
};

// acSearch is enabled while the tree has a category.
bool SearchEnabled(const MainState& state);

// Steps of acSearch around the modal loop.
void OpenSearchDialog(const MainState& state, SearchDialog& dialog);
void SearchDialogShown(MainState& state);
void CloseSearchDialog(MainState& state, const SearchDialog& dialog);

// Control events.
void SearchTextChanged(SearchDialog& dialog);
void ModeClicked(SearchDialog& dialog, SearchMode mode);
void SameWordsClicked(SearchDialog& dialog);

// The case option counts only while checked and enabled.
bool EffectiveCaseSensitive(const SearchDialog& dialog);

// Adds a phrase to edSearch's items unless they hold it (letter case
// ignored), keeping the list sorted.
void RememberPhrase(std::vector<std::string>& items, const std::string& phrase);

} // namespace ql::search
