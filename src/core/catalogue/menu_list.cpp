/*
 * Builds a three-level tree from a text outline in one pass over its lines, where tabs tell the
 * level. A category or subcategory goes to the end of the tree, and its child count is written
 * only when the next one starts or the input ends. Lines without a parent, and articles without a
 * file name or with a missing file, are collected instead of added, and offered to the user once
 * the tree is complete.
 */
#include "core/catalogue/menu_list.h"

#include "core/catalogue/tree_ops.h"
#include "core/files/atomic_file.h"
#include "core/files/base_path.h"
#include "core/files/folder_listing.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "core/text/title_key.h"

namespace ql {
namespace {

enum class LineKind { Category, SubCategory, Article };

// Two tabs must be looked for first, since such a line also passes the single-tab test. The tabs
// count wherever they stand in the line.
LineKind kindOf(const std::string& line) {
  if (line.find("\t\t") != std::string::npos)
    return LineKind::Article;
  if (line.find('\t') != std::string::npos)
    return LineKind::SubCategory;
  return LineKind::Category;
}

// Title from the third character up to the first "|", file name after it;
// without a "|" the title is empty and the whole line is the file name.
void splitArticleLine(const std::string& line, std::string& title, std::string& fileName) {
  const auto bar = line.find('|');
  if (bar == std::string::npos) {
    title.clear();
    fileName = std::string(text::trimmed(line));
    return;
  }
  // For two tabs and then "Title|a.htm" the bar is at 7, so the 5 characters from position 2 are
  // the title; a bar at 2 or before leaves it empty.
  title = bar > 2 ? std::string(text::trimmed(std::string_view(line).substr(2, bar - 2))) : "";
  fileName = std::string(text::trimmed(std::string_view(line).substr(bar + 1)));
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    if (!out.empty())
      out += "\n";
    out += line;
  }
  return out;
}

void offerList(Ui& ui, const char* question, const std::vector<std::string>& list, int topic) {
  if (list.empty())
    return;
  const auto answer = ui.message(MessageKind::Confirmation,
                                 formatMessage(question, static_cast<long long>(list.size())),
                                 MessageButtons::OkCancel, topic);
  if (answer == MessageResult::Ok)
    ui.message(MessageKind::Information, joinLines(list), MessageButtons::Ok, 0);
}

} // namespace

MenuListImport ImportMenuList(TreeList& tree, const std::filesystem::path& baseDir,
                              const std::filesystem::path& listFile, Ui& ui) {
  MenuListImport result;
  // A list that cannot be read ends the import here, with the tree unchanged and no message shown.
  const auto bytes = files::readWholeFile(listFile);
  if (!bytes)
    return result;
  result.imported = true;

  // Each folder is read once, however many names of it are missing.
  const files::BaseFolder base(baseDir);
  files::FolderListings listings;
  // Positions of the newest subcategory and article under their parents, -1 for none, so a count
  // is the index plus one.
  int subIndex = -1;
  int articleIndex = -1;
  int lineNumber = 0;
  tree.beginUpdate();
  for (const std::string& line : text::splitLines(*bytes)) {
    ++lineNumber;
    // Looked up before this line adds a node, so both are still the previous ones, whose counts
    // the cases below can close.
    TreeNode* category = tree.top(tree.topCount() - 1);
    TreeNode* sub = category != nullptr ? category->child(subIndex) : nullptr;
    switch (kindOf(line)) {
    case LineKind::Category: {
      if (sub != nullptr)
        sub->setValue(ColCount, std::to_string(articleIndex + 1));
      TreeNode* added = tree.appendTop();
      if (category != nullptr)
        category->setValue(ColCount, std::to_string(subIndex + 1));
      subIndex = -1;
      added->setValue(ColTitle, line);
      break;
    }
    case LineKind::SubCategory: {
      if (category == nullptr) {
        result.misplaced.push_back(std::to_string(lineNumber) + ": " + text::toUtf8(line));
        break;
      }
      TreeNode* added = tree.appendChild(category);
      ++subIndex;
      if (sub != nullptr)
        sub->setValue(ColCount, std::to_string(articleIndex + 1));
      // Reset only after the previous subcategory's count was taken from it.
      articleIndex = -1;
      added->setValue(ColTitle, line.substr(1));
      break;
    }
    case LineKind::Article: {
      std::string title;
      std::string fileName;
      splitArticleLine(line, title, fileName);
      if (sub == nullptr) {
        result.misplaced.push_back(std::to_string(lineNumber) + ": " + text::toUtf8(line));
      } else if (fileName.empty()) {
        result.noFile.push_back(text::toUtf8(title));
      } else if (!base.holdsFile(fileName, &listings)) {
        result.missing.push_back(text::toUtf8(title + " [" + fileName + "]"));
      } else {
        // Only an article that is added moves the index, so skipped ones stay out of the count.
        TreeNode* article = tree.appendChild(sub);
        article->setValue(ColTitle, std::move(title));
        article->setValue(ColFileName, std::move(fileName));
        ++articleIndex;
      }
      break;
    }
    }
    ui.processEvents();
  }
  // No further line closes the last category and subcategory, so their counts are written here.
  if (TreeNode* last = tree.top(tree.topCount() - 1); last != nullptr) {
    last->setValue(ColCount, std::to_string(subIndex + 1));
    if (TreeNode* sub = last->child(subIndex); sub != nullptr)
      sub->setValue(ColCount, std::to_string(articleIndex + 1));
  }
  tree.endUpdate();

  offerList(ui,
            "Некоторым статьям не присвоены имена файлов!\n\rВсего таких статей: %d\n\r"
            "Вывести названия этих статей?",
            result.noFile, 22);
  offerList(ui,
            "Файлы некоторых статей не существуют!\n\rВсего таких статей: %d\n\r"
            "Вывести названия этих статей и файлов?",
            result.missing, 23);
  // Lines that have no place in the tree are not guessed at.
  offerList(ui,
            "Некоторые строки списка не относятся ни к одной категории или "
            "подкатегории и пропущены!\n\rВсего таких строк: %d\n\rВывести эти строки?",
            result.misplaced, 22);
  result.problems = !result.noFile.empty() || !result.missing.empty() || !result.misplaced.empty();
  return result;
}

} // namespace ql
