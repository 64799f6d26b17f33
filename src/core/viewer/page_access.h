#pragma once

#include <filesystem>
#include <string_view>

namespace ql {

// What a shown page asks the browser for.
enum class PageLoad {
  Page,  // a document of the window itself (a navigation)
  Frame, // a document inside the page (frame, iframe)
  Read,  // a script's own request (XMLHttpRequest, fetch)
  Part,  // anything else the page shows or runs: pictures, style sheets, scripts
};

// The browser's rule of what may be loaded: files only when their real path
// (links resolved) lies below BaseDir, the web for documents and for pages of
// the web, nothing of any other scheme. Pages are written by strangers, so a
// local page gets nothing from the web and no script reads a file.
class PageAccess {
public:
  PageAccess() = default; // refuses every file
  explicit PageAccess(const std::filesystem::path& baseDir);

  // `url` and `pageUrl` (the shown document) are percent-encoded URL texts.
  bool mayLoad(std::string_view url, PageLoad kind, std::string_view pageUrl) const;

  // The real path of a file URL below BaseDir; empty when it is elsewhere,
  // on another host or malformed.
  std::filesystem::path archiveFile(std::string_view fileUrl) const;

private:
  std::filesystem::path realBase_;
};

} // namespace ql
