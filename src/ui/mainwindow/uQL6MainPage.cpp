/*
 * Builds the find bar above the browser and carries out the page commands: search, font size,
 * saving, printing, source view and browser options. buildPageTools does the wiring once and needs
 * WebBrowser, the actions and a laid-out pnMain to exist already. Several operations finish later
 * in callbacks from the web engine, so the printer is held in a member until printing ends and
 * text needed by a callback is captured by value.
 */
#include "core/commands/viewer/font_size.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/qt/uBrowserOptions.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// The parent owns the button and also supplies the style from which the icon is taken, so it must
// not be null.
QToolButton* findButton(const QString& name, const QString& hint, QStyle::StandardPixmap icon,
                        QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  button->setIcon(parent->style()->standardIcon(icon));
  return button;
}

} // namespace

void TfmQL6Main::buildPageTools() {
  // The find bar for the shown page, above the browser.
  pnFind = new QWidget;
  pnFind->setObjectName(QStringLiteral("pnFind"));
  auto* row = new QHBoxLayout(pnFind);
  row->setContentsMargins(4, 2, 4, 2);
  edFind = new QLineEdit;
  edFind->setObjectName(QStringLiteral("edFind"));
  edFind->setPlaceholderText(QStringLiteral("Искать на странице"));
  lbFindResult = new QLabel;
  lbFindResult->setObjectName(QStringLiteral("lbFindResult"));
  auto* previous = findButton(QStringLiteral("btFindPrevious"), QStringLiteral("Искать назад"),
                              QStyle::SP_ArrowUp, pnFind);
  auto* next = findButton(QStringLiteral("btFindNext"), QStringLiteral("Искать дальше"),
                          QStyle::SP_ArrowDown, pnFind);
  auto* close = findButton(QStringLiteral("btFindClose"), QStringLiteral("Закрыть"),
                           QStyle::SP_TitleBarCloseButton, pnFind);
  row->addWidget(new QLabel(QStringLiteral("Найти:")));
  row->addWidget(edFind, 1);
  row->addWidget(previous);
  row->addWidget(next);
  row->addWidget(lbFindResult);
  row->addWidget(close);
  // The cast relies on pnMain having a QVBoxLayout. Index 0 puts the bar above what the layout
  // already holds, and the layout's widget becomes its owner.
  static_cast<QVBoxLayout*>(pnMain->layout())->insertWidget(0, pnFind);
  pnFind->hide();
  connect(edFind, &QLineEdit::returnPressed, this, [this] { findInPage(false); });
  connect(next, &QToolButton::clicked, this, [this] { findInPage(false); });
  connect(previous, &QToolButton::clicked, this, [this] { findInPage(true); });
  connect(close, &QToolButton::clicked, this, [this] {
    // Searching for an empty string makes the engine drop its match highlighting, which would
    // otherwise stay on the page after the bar is gone.
    WebBrowser->findText(QString());
    pnFind->hide();
  });

  connect(action(Command::FontSizeUp), &QAction::triggered, this, [this] {
    runViewerCommand([&] { ql::ChangeArticleFontSize(state_, *browser_, true); });
  });
  connect(action(Command::FontSizeDown), &QAction::triggered, this, [this] {
    runViewerCommand([&] { ql::ChangeArticleFontSize(state_, *browser_, false); });
  });
  connect(action(Command::SearchInArticlesText), &QAction::triggered, this, [this] {
    pnFind->show();
    edFind->setFocus(Qt::ShortcutFocusReason);
    // The old text is selected, so typing replaces it while Enter repeats the search.
    edFind->selectAll();
  });
  connect(action(Command::SaveHTML), &QAction::triggered, this, [this] { savePage(); });
  connect(action(Command::Print), &QAction::triggered, this, [this] { printPage(); });
  connect(action(Command::Source), &QAction::triggered, this, [this] { showPageSource(); });
  connect(action(Command::BrowserOptions), &QAction::triggered, this, [this] {
    TfmBrowserOptions dialog(browserOptions_, this);
    if (dialog.exec() != QDialog::Accepted)
      return;
    // Reached only when the dialog was accepted. The options are applied before the refresh, so
    // that the reloaded page is already built with them.
    browserOptions_ = dialog.options();
    applyBrowserOptions();
    browser_->refresh();
  });
  // A failed save of the page is told; other downloads are not taken.
  connect(WebBrowser->page()->profile(), &QWebEngineProfile::downloadRequested, this,
          [this](QWebEngineDownloadRequest* download) {
            // A save started by QWebEnginePage::save is accepted by the engine itself. A request
            // of another kind is left without accept(), and the engine then cancels it.
            if (!download->isSavePageDownload())
              return;
            connect(download, &QWebEngineDownloadRequest::stateChanged, this,
                    [this](QWebEngineDownloadRequest::DownloadState state) {
                      if (state == QWebEngineDownloadRequest::DownloadInterrupted)
                        ui_.message(ql::MessageKind::Error, "Не удалось сохранить HTML-страницу!",
                                    ql::MessageButtons::Ok, 42);
                    });
          });
  // print() works on after it returns and uses the printer until this signal, so it cannot be
  // freed earlier. Clearing it also lets printPage take the next job.
  connect(WebBrowser, &QWebEngineView::printFinished, this, [this] { printer_.reset(); });
  applyBrowserOptions();
}

void TfmQL6Main::findInPage(bool backward) {
  const QString wanted = edFind->text();
  // An empty set of flags means a forward search that ignores case.
  const auto flags = backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags();
  // The result arrives later, when the edit may hold other text, so the callback keeps its own
  // copy of what was searched. With 12 matches and the third one active the label reads "3 из 12";
  // an empty search clears the label instead of reporting that nothing was found.
  WebBrowser->findText(wanted, flags, [this, wanted](const QWebEngineFindTextResult& result) {
    if (wanted.isEmpty())
      lbFindResult->clear();
    else if (result.numberOfMatches() == 0)
      lbFindResult->setText(QStringLiteral("Не найдено"));
    else
      lbFindResult->setText(
          QStringLiteral("%1 из %2").arg(result.activeMatch()).arg(result.numberOfMatches()));
  });
}

void TfmQL6Main::savePage() {
  ql::FileDialogRequest request;
  request.defaultExtension = "html";
  request.filter = "Веб-страницы (*.html)|*.html|Все файлы (*.*)|*.*";
  request.initialFolder = QDir::homePath().toStdString();
  request.confirmOverwrite = true;
  const auto target = fileDialogs_.saveFile(request);
  if (!target)
    return;
  // The page with its pictures and style sheets in a folder beside it.
  WebBrowser->page()->save(QString::fromStdString(target->string()),
                           QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
}

void TfmQL6Main::printPage() {
  // printer_ doubles as the busy mark from here until printFinished. Replacing it during a job
  // would destroy the printer the engine is still using.
  if (printer_)
    return; // one print at a time
  // The default printer, without asking; a failure is not told.
  printer_ = std::make_unique<QPrinter>();
  WebBrowser->print(printer_.get());
}

void TfmQL6Main::showPageSource() {
  // The title is taken now because the HTML is delivered later, when the address box may already
  // name another page.
  const QString title = QStringLiteral("Исходный код - ") + cbURLs->currentText();
  WebBrowser->page()->toHtml([this, title](const QString& html) {
    // Qt::Window makes this a window of its own although it has a parent. It is destroyed with the
    // main window at the latest, or on closing through WA_DeleteOnClose.
    auto* window = new QWidget(this, Qt::Window);
    window->setObjectName(QStringLiteral("fmPageSource"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    auto* source = new QPlainTextEdit(window);
    source->setObjectName(QStringLiteral("seSource"));
    source->setReadOnly(true);
    source->setLineWrapMode(QPlainTextEdit::NoWrap);
    source->setFont(seNote->font());
    source->setPlainText(html);
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(source);
    window->resize(700, 500);
    window->show();
  });
}

// The engine keeps its own copy of these settings, so this has to be called again after each
// change of browserOptions_.
void TfmQL6Main::applyBrowserOptions() {
  QWebEngineSettings* settings = WebBrowser->page()->settings();
  settings->setAttribute(QWebEngineSettings::JavascriptEnabled, browserOptions_.javaScript);
  settings->setAttribute(QWebEngineSettings::AutoLoadImages, browserOptions_.images);
  // The default encoding counts only for pages that do not declare one themselves.
  settings->setDefaultTextEncoding(QString::fromStdString(browserOptions_.defaultEncoding));
}

void TfmQL6Main::updatePageActions() {
  const bool enabled = ql::FontSizeEnabled(state_);
  action(Command::FontSizeUp)->setEnabled(enabled);
  action(Command::FontSizeDown)->setEnabled(enabled);
}
