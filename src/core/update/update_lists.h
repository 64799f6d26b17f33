#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ql::update {

class UpdateFolder;

// Files of the two lists in BaseDir and on the site.
inline constexpr const char* kNewArticlesFile = "new_articles.txt";
inline constexpr const char* kLinkedFilesFile = "articles_files.txt";

// One line of NewArticlesList, Windows-1251 as in the file.
struct NewArticleLine {
  std::string fileName;
  std::string category;
  std::string subCategory;
  std::string title;
};

// One line of LinkedFilesList.
struct LinkedFileLine {
  std::string articleFile;
  std::string linkedPath;
};

// A line left out because a name in it could lead outside the archive.
struct SkippedLine {
  int number = 0; // counted from 1
  std::string text;
};

// Lines end at CR LF, LF or CR; unlike the other readers a NUL stays in its
// line, so that the line can be refused.
std::vector<std::string> SplitListLines(std::string_view bytes);

// The field rules of each list, without any check of the names.
NewArticleLine ParseNewArticleLine(std::string_view line);
LinkedFileLine ParseLinkedFileLine(std::string_view line);

struct NewArticlesList {
  std::vector<NewArticleLine> articles;
  std::vector<SkippedLine> skipped;
  int lineCount = 0;
};
struct LinkedFilesList {
  std::vector<LinkedFileLine> files;
  std::vector<SkippedLine> skipped;
  int lineCount = 0;
};

// Lines of spaces are passed over (a blank LinkedFilesList line gives an
// entry of two empty fields, which matches no article); a line with a NUL,
// or whose name is not a plain relative name staying inside `folder`, is
// skipped and reported.
NewArticlesList ReadNewArticlesList(std::string_view bytes, const UpdateFolder& folder);
LinkedFilesList ReadLinkedFilesList(std::string_view bytes, const UpdateFolder& folder);

} // namespace ql::update
