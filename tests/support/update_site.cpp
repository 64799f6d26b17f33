/*
 * Builds an update site in a temporary folder and serves it with nginx. add() writes pages and
 * linked files at once but only collects their index lines; publish() writes both indexes from all
 * lines so far, so a later add() needs another publish().
 */
#include "support/update_site.h"

#include "core/text/cp1251.h"

#include <algorithm>
#include <regex>

namespace ql::test {

UpdateSite::UpdateSite() {
  std::filesystem::create_directories(root() / "new");
  std::filesystem::create_directories(root() / "base");
}

void UpdateSite::add(const Article& article) {
  dir_.write("site/base/" + article.file, article.page);
  // Gives a line such as "a.html|Category|Sub|Title|", with a closing bar.
  articleLines_.push_back(article.file + "|" + text::win(article.category) + "|" +
                          text::win(article.subCategory) + "|" + text::win(article.title) + "|");
  for (const auto& [path, bytes] : article.linked) {
    dir_.write("site/base/" + path, bytes);
    linkedLines_.push_back(article.file + "|" + path);
  }
}

void UpdateSite::addDemo(const std::string& file, const std::string& category,
                         const std::string& subCategory, const std::string& title) {
  const std::filesystem::path demo = QUILLORA_DEMO_BASE;
  // A demo article brings along the files that its page mentions.
  Article article{file, category, subCategory, title, readBytes(demo / file), {}};
  for (const std::string& path : demoLinkedFiles(file))
    article.linked[path] = readBytes(demo / path);
  add(article);
}

void UpdateSite::publish(const std::string& extra) {
  std::string articles;
  for (const auto& line : articleLines_)
    articles += line + "\r\n";
  std::string linked;
  for (const auto& line : linkedLines_)
    linked += line + "\r\n";
  dir_.write("site/new/new_articles.txt", articles);
  dir_.write("site/new/articles_files.txt", linked);
  // Later calls only rewrite the indexes, so `extra` counts on the first call alone.
  if (!server_)
    server_ = std::make_unique<NginxServer>(root(), dir_ / "nginx", extra);
}

std::vector<std::string> demoLinkedFiles(const std::string& file) {
  const std::string page = readBytes(std::filesystem::path(QUILLORA_DEMO_BASE) / file);
  // Matches anywhere in the page text; a name ends at the first other character, such as a quote.
  static const std::regex link(R"((images|archives)/[A-Za-z0-9_.\-]+)");
  std::vector<std::string> paths;
  // Keeps each path once, in order of first mention.
  for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator();
       ++it)
    if (std::find(paths.begin(), paths.end(), it->str()) == paths.end())
      paths.push_back(it->str());
  return paths;
}

} // namespace ql::test
