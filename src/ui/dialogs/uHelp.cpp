/*
 * Shows help pages in one shared window and wires help buttons across the program to it. An
 * application-wide event filter finds buttons carrying a helpTopic property as their windows show,
 * and a click leads to ShowHelpTopic, which reuses or rebuilds the window and loads the page. The
 * folder lives in one static that SetHelpFolder replaces; a window copies it when built, so a
 * change reaches the next window and leaves an open one alone.
 */
#include "ui/dialogs/uHelp.h"

#include "core/desktop/help_topics.h"
#include "core/ports/program_folder.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

std::filesystem::path& helpFolder() {
  static std::filesystem::path folder = ql::HelpFolder(ql::ProgramFolder());
  return folder;
}

// Connects the help buttons of each window as it first shows.
class HelpButtonHook : public QObject {
public:
  using QObject::QObject;

protected:
  // Show events also arrive for nested widgets and again on each reopening, so one button can be
  // found many times; helpConnected keeps it to one connection, without which a click would open
  // the topic repeatedly. The topic is read at the click, so a later change of the property
  // counts.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      for (QPushButton* button : watched->findChildren<QPushButton*>()) {
        const QVariant topic = button->property("helpTopic");
        if (!topic.isValid() || button->property("helpConnected").toBool())
          continue;
        button->setProperty("helpConnected", true);
        QObject::connect(button, &QPushButton::clicked, button,
                         [button] { ql::ShowHelpTopic(button->property("helpTopic").toInt()); });
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

} // namespace

TfmHelp::TfmHelp(std::filesystem::path folder, QWidget* parent)
    : QDialog(parent, Qt::Window), folder_(std::move(folder)), browser_(new QTextBrowser) {
  setObjectName(QStringLiteral("fmHelp"));
  setWindowTitle(QStringLiteral("Справка Quillora"));
  resize(640, 480);
  browser_->setObjectName(QStringLiteral("hbHelp"));
  browser_->setOpenExternalLinks(true);
  browser_->setSearchPaths({QString::fromStdString(folder_.string())});
  auto* contents = new QPushButton(QStringLiteral("&Содержание"));
  contents->setObjectName(QStringLiteral("btContents"));
  auto* back = new QPushButton(QStringLiteral("&Назад"));
  back->setObjectName(QStringLiteral("btBack"));
  auto* close = new QPushButton(QStringLiteral("&Закрыть"));
  close->setObjectName(QStringLiteral("btClose"));
  connect(contents, &QPushButton::clicked, this, [this] { showTopic(0); });
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  back->setEnabled(false);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(browser_);
  layout->addLayout(buttons);
}

bool TfmHelp::showTopic(int topic) {
  const auto location = ql::desktop::HelpLocation(topic);
  const QString page = QString::fromStdString(location.value_or(ql::desktop::kHelpContents));
  // A location splits at its first '#': "a.html#b" gives the file "a.html" and the fragment "b",
  // and without a '#' the fragment stays empty.
  const QString file = page.section(QLatin1Char('#'), 0, 0);
  QUrl url = QUrl::fromLocalFile(QString::fromStdString((folder_ / file.toStdString()).string()));
  url.setFragment(page.section(QLatin1Char('#'), 1), QUrl::DecodedMode);
  browser_->setSource(url);
  return location.has_value();
}

namespace ql {

void SetHelpFolder(const std::filesystem::path& folder) {
  helpFolder() = folder;
}

TfmHelp* ShowHelpTopic(int topic) {
  static QPointer<TfmHelp> window;
  // A child of the modal window in front stays usable beside it.
  QWidget* owner = QApplication::activeModalWidget();
  // A window under another owner is rebuilt, since a modal dialog blocks windows that are not its
  // children. The delete also clears the QPointer, which leads into the creation below.
  if (window && window->parentWidget() != owner) {
    window->close();
    delete window;
  }
  if (!window) {
    window = new TfmHelp(helpFolder(), owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->showTopic(topic);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void InstallHelpButtons(QApplication& app) {
  app.installEventFilter(new HelpButtonHook(&app));
}

} // namespace ql
