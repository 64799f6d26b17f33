/*
 * Gives the page tests a small template and the conversions between UTF-8 literals and the
 * encoding of the archive's files. The template is converted line by line, joined with CRLF and
 * written as "_template_.html", the name the page builders read.
 */
#pragma once

#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "support/temp_dir.h"

#include <string>
#include <vector>

namespace ql::test {

// A template with every anchor line the builders rely on (UTF-8 lines).
inline const std::vector<std::string>& TemplateLines() {
  // Tests address these lines by index: 2 keywords, 3 title, 6 picture, 8 heading, 9 marker. The
  // picture line is two adjacent literals that form one string. A line added or removed shifts the
  // expectations in several tests.
  static const std::vector<std::string> lines = {
      "<html>",
      "<head>",
      "<meta Name=\"keywords\" Content=\"старые, слова\">",
      "<title></title>",
      "</head>",
      "<body>",
      "<tr><td><img alt=\"Архив статей по следующим категориям: Delphi, C++\" "
      "src=\"images/title.jpg\" width=\"354\" height=\"64\" border=\"0\"></td></tr>",
      "<!-- begin -->",
      "<b>Статьи</b>",
      "  <!-- ЗДЕСЬ ТЕЛО СТАТЬИ -->",
      "<!-- end -->",
      "</body>",
      "</html>",
  };
  return lines;
}

inline std::vector<std::string> winLines(const std::vector<std::string>& utf8) {
  std::vector<std::string> lines;
  for (const auto& line : utf8)
    lines.push_back(text::win(line));
  return lines;
}

inline std::vector<std::string> utf8Lines(const std::vector<std::string>& cp1251) {
  std::vector<std::string> lines;
  for (const auto& line : cp1251)
    lines.push_back(text::toUtf8(line));
  return lines;
}

// Writes the template into the archive folder.
inline void writeTemplate(const TempDir& base) {
  base.write("_template_.html", text::joinLinesCrLf(winLines(TemplateLines())));
}

} // namespace ql::test
