#pragma once

#include "support/peer_process.h"
#include "support/temp_dir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ql::test {

// A project site for update runs: base/ with articles and their linked
// files, new/ with the two lists, served by nginx once started. Titles are
// UTF-8 here and Windows-1251 in the lists.
class UpdateSite {
public:
  struct Article {
    std::string file;
    std::string category;
    std::string subCategory;
    std::string title;
    std::string page;                          // the page's bytes
    std::map<std::string, std::string> linked; // path below base/ -> bytes
  };

  UpdateSite();

  // A page and linked files of its own, listed.
  void add(const Article& article);
  // A page of the demo archive with the pictures and archives it links.
  void addDemo(const std::string& file, const std::string& category, const std::string& subCategory,
               const std::string& title);
  // Raw list lines (Windows-1251, without the line end).
  void addArticleLine(const std::string& line) { articleLines_.push_back(line); }
  void addLinkedLine(const std::string& line) { linkedLines_.push_back(line); }

  // Writes both lists and starts nginx when it does not run yet, with
  // `extra` directives (a rate limit, say).
  void publish(const std::string& extra = {});
  std::string url() const { return server_->url(); }
  std::filesystem::path root() const { return dir_ / "site"; }
  std::filesystem::path accessLog() const { return server_->accessLog(); }
  const std::filesystem::path& scratch() const { return dir_.path(); }

private:
  TempDir dir_;
  std::vector<std::string> articleLines_;
  std::vector<std::string> linkedLines_;
  std::unique_ptr<NginxServer> server_;
};

// The pictures and archives a demo page links, as "images/x" and "archives/y".
std::vector<std::string> demoLinkedFiles(const std::string& file);

} // namespace ql::test
