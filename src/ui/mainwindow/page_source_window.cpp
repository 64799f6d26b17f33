/*
 * Decodes a page file's bytes into text and shows text read-only in a window of its own. The two
 * steps are independent, so a caller decodes first and passes the string on.
 */
#include "ui/mainwindow/page_source_window.h"

#include "core/text/cp1251.h"
#include "core/viewer/page_charset.h"

#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QVBoxLayout>

QString DecodedPage(const std::string& bytes, const std::string& defaultEncoding) {
  std::string charset = ql::DeclaredCharset(bytes);
  if (charset.empty())
    charset = defaultEncoding;
  // The archive's own code page needs no converter of the system.
  if (charset != "windows-1251" && charset != "cp1251") {
    QStringDecoder decoder(charset.c_str());
    // A charset name Qt has no converter for leaves the decoder invalid; the bytes then go through
    // toUtf8, as windows-1251 ones do.
    if (decoder.isValid())
      return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  }
  return QString::fromStdString(ql::text::toUtf8(bytes));
}

void ShowPageSource(QWidget* owner, const QString& title, const QString& source,
                    const QFont& font) {
  auto* window = new QWidget(owner, Qt::Window);
  window->setObjectName(QStringLiteral("fmPageSource"));
  // Closing the window deletes it together with its editor and layout, so no pointer to it is kept
  // here.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(title);
  auto* text = new QPlainTextEdit(window);
  text->setObjectName(QStringLiteral("seSource"));
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setFont(font);
  text->setPlainText(source);
  auto* column = new QVBoxLayout(window);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(text);
  window->resize(700, 500);
  window->show();
}
