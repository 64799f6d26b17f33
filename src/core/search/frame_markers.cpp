/*
 * Recognises lines of the page frame by searching them for fixed marker texts. The markers are
 * built once, a lower-cased copy is made once, and each line is lower-cased and compared with that
 * copy.
 */
#include "core/search/frame_markers.h"

#include "core/text/cp1251.h"
#include "core/text/title_key.h"

namespace ql::search {
namespace {

// "<!-- {" + 56 characters + "} -->", the banner's comment frame.
std::string bannerLine(const std::string& inner) {
  // Padding is counted after conversion, when a Cyrillic letter takes one byte. The leading spaces
  // and `inner` together must not exceed 56 bytes, because the subtraction is unsigned and would
  // wrap.
  const std::string text = text::win("             " + inner);
  return "<!-- {" + text + std::string(56 - text.size(), ' ') + "} -->";
}

std::vector<std::string> buildMarkers() {
  const std::string mail = kProjectMailAddress;
  // Opening tags stand without their closing bracket so that tags with attributes match too.
  // Markers with Russian text go through the conversion because the lines searched are
  // Windows-1251.
  return {
      "<html",
      "<head",
      "<meta",
      "</meta>",
      "<title",
      "</title>",
      "<link",
      "</head>",
      "<body",
      "</body>",
      "</html>",
      "<table",
      "</table>",
      "background=\"images/bg_title.jpg\"",
      "cellspacing=\"10\" cellpadding=\"0\"",
      "background=\"images/bottom_line.jpg\"",
      text::win("title=\"Перейти на сайт проекта\">Quillora"),
      text::win("<br> Автор проекта: <a href=\"mailto:") + mail,
      "<!-- {********************************************************} -->",
      bannerLine("Quillora 6 - архив статей программиста"),
      bannerLine("Выпуск 2002 - 2004"),
      bannerLine("Автор проекта: Команда Quillora"),
      bannerLine("E-mail: " + mail),
      bannerLine(std::string("Сайт: ") + kSiteUrl),
  };
}

} // namespace

const std::vector<std::string>& FrameMarkers() {
  static const std::vector<std::string> markers = buildMarkers();
  return markers;
}

bool IsFrameLine(std::string_view line) {
  // Both sides must be lower-cased, since some markers hold capitals.
  static const std::vector<std::string> lowered = [] {
    std::vector<std::string> markers;
    for (const auto& marker : FrameMarkers())
      markers.push_back(text::lowerCase(marker));
    return markers;
  }();
  const std::string lower = text::lowerCase(line);
  for (const auto& marker : lowered)
    if (lower.find(marker) != std::string::npos)
      return true;
  return false;
}

} // namespace ql::search
