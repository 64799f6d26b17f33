#pragma once

#include <QString>
#include <string>

class QFont;
class QWidget;

// A page file's bytes decoded as the browser reads them: in the charset the
// page names, else in `defaultEncoding`.
QString DecodedPage(const std::string& bytes, const std::string& defaultEncoding);

// fmPageSource: `source` read-only in a window of its own over `owner`.
void ShowPageSource(QWidget* owner, const QString& title, const QString& source, const QFont& font);
