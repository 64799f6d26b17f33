/*
 * Decides by the scheme of a URL whether a shown page may load it. mayLoad sends file URLs to
 * archiveFile, which turns them into real paths and compares these with realBase_, set once by the
 * constructor. An empty path means refusal at each step, and a scheme that mayLoad does not name
 * is refused as well.
 */
#include "core/viewer/page_access.h"

#include <optional>
#include <string>

namespace ql {
namespace {

char lower(char c) {
  // Changes ASCII letters alone, whatever the locale is.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = lower(c);
  return out;
}

// The scheme in lower case; empty when the text has none.
std::string schemeOf(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0)
    return {};
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = lower(url[i]);
    const bool letter = c >= 'a' && c <= 'z';
    // A scheme starts with a letter; digits, "+", "-" and "." may follow. "/a:b" therefore has
    // none, although it holds a colon.
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
      return {};
  }
  return lowered(url.substr(0, colon));
}

int hexValue(char c) {
  c = lower(c);
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// None for a broken escape or an escaped NUL, which no file name holds.
std::optional<std::string> percentDecoded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must be there: "%41" gives "A", while a text ending in "%4" is refused. The
    // decoding is done once, so "%2541" gives "%41".
    if (i + 2 >= s.size())
      return std::nullopt;
    const int high = hexValue(s[i + 1]);
    const int low = hexValue(s[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0))
      return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// Compares whole path parts, since a text prefix would take "/base2/x" as lying below "/base". The
// outer folder itself does not count, nor does it with a trailing "/", which gives an empty last
// part.
bool strictlyBelow(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o)
      return false;
  return i != inner.end() && !i->empty();
}

bool isWeb(std::string_view scheme) {
  return scheme == "http" || scheme == "https";
}

bool isPageFile(const std::filesystem::path& path) {
  const std::string extension = lowered(path.extension().string());
  return extension == ".htm" || extension == ".html";
}

} // namespace

PageAccess::PageAccess(const std::filesystem::path& baseDir) {
  std::error_code error;
  if (!baseDir.empty())
    realBase_ = std::filesystem::weakly_canonical(baseDir, error);
  // An empty realBase_ makes archiveFile refuse all files, so a failure here closes the archive
  // instead of opening the disk.
  if (error)
    realBase_.clear();
}

std::filesystem::path PageAccess::archiveFile(std::string_view fileUrl) const {
  if (realBase_.empty() || schemeOf(fileUrl) != "file")
    return {};
  std::string_view rest = fileUrl.substr(fileUrl.find(':') + 1);
  // The query and fragment are cut before decoding, so an escaped "%23" stays in the file name as
  // "#".
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.starts_with("//")) {
    // Only this machine: file://host/ would be a share of another one.
    rest.remove_prefix(2);
    const auto slash = rest.find('/');
    const std::string host = lowered(rest.substr(0, slash));
    if (slash == std::string_view::npos || (!host.empty() && host != "localhost"))
      return {};
    rest.remove_prefix(slash);
  }
  const auto decoded = percentDecoded(rest);
  if (!decoded || !decoded->starts_with('/'))
    return {};
  std::error_code error;
  // Links and ".." are resolved after decoding and before the comparison, so "%2e%2e" is judged by
  // where it leads. The file need not exist for a path to be returned.
  const std::filesystem::path real = std::filesystem::weakly_canonical(*decoded, error);
  if (error || !strictlyBelow(real, realBase_))
    return {};
  return real;
}

bool PageAccess::mayLoad(std::string_view url, PageLoad kind, std::string_view pageUrl) const {
  const std::string scheme = schemeOf(url);
  if (scheme == "file") {
    if (kind == PageLoad::Read)
      return false;
    const std::filesystem::path file = archiveFile(url);
    // A frame's document is readable by its page: only pages go there, never
    // the archive's own lists, notes and settings.
    return !file.empty() && (kind != PageLoad::Frame || isPageFile(file));
  }
  if (isWeb(scheme))
    return kind == PageLoad::Page || isWeb(schemeOf(pageUrl));
  if (scheme == "data" || scheme == "blob")
    return kind != PageLoad::Page; // what the page holds already
  if (scheme == "about")
    return kind != PageLoad::Read && kind != PageLoad::Part &&
           (lowered(url) == "about:blank" || lowered(url) == "about:srcdoc");
  return false;
}

} // namespace ql
