/*
 * Joins a web engine view to the program's browser events, translating between stored location
 * strings and the engine's URLs. navigate() records the location under its URL and starts the
 * load; the engine then asks Page, which leads to acceptNavigation and beforeNavigate. When the
 * load ends, loadEnded reports navigateComplete for the navigation still pending, then
 * documentComplete. The pending fields tie these steps together, and a newer navigation replaces
 * an older one that has not completed.
 */
#include "platform/qt_browser.h"

#include "files/base_path.h"
#include "text/cp1251.h"
#include "viewer/location.h"

#include <QDesktopServices>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace ql {

class QtBrowser::Page : public QWebEnginePage {
public:
  Page(QtBrowser& owner, QObject* parent) : QWebEnginePage(parent), owner_(owner) {}

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    // Frames inside a page load without any event; only the main frame counts as a navigation.
    if (!isMainFrame)
      return true;
    if (url.scheme() == QLatin1String("mailto")) {
      // The mail program takes it; the page stays as it is.
      owner_.events_.beforeNavigate(owner_.locationOf(url));
      QDesktopServices::openUrl(url);
      return false;
    }
    return owner_.acceptNavigation(url, type == NavigationTypeReload);
  }

private:
  QtBrowser& owner_;
};

QString LocationToQString(const std::string& location) {
  return QString::fromStdString(text::toUtf8(location));
}

// Text that Windows-1251 cannot hold is turned into a percent-encoded URL, which is plain ASCII
// and so always fits.
std::string LocationFromQString(const QString& text) {
  if (auto bytes = text::fromUtf8(text.toStdString()))
    return *std::move(bytes);
  return QUrl::fromUserInput(text).toEncoded().toStdString();
}

QtBrowser::QtBrowser(QWebEngineView* view, BrowserEvents& events)
    : QObject(view), view_(view), events_(events) {
  auto* page = new Page(*this, view);
  view->setPage(page);
  QWebEngineSettings* settings = page->settings();
  // Archive pages without a charset are Windows-1251.
  settings->setDefaultTextEncoding(QStringLiteral("windows-1251"));
  // A page's link must not start other programs through unknown schemes.
  settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    // Every status but the start is an end, so failed and stopped loads complete as well, and
    // whoever waits for documentComplete is not left hanging.
    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
      loadEnded(info.url());
  });
  connect(page, &QWebEnginePage::loadProgress, this,
          [this](int progress) { events_.progressChange(progress, 100); });
  connect(page, &QWebEnginePage::linkHovered, this,
          [this](const QString& url) { events_.statusTextChange(LocationFromQString(url)); });
}

QWebEnginePage* QtBrowser::page() const {
  return view_->page();
}

QUrl QtBrowser::urlOf(const std::string& location) const {
  const QString text = LocationToQString(location);
  if (location == kBlankPage)
    return QUrl(text);
  if (!IsWebLocation(location) &&
      (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('\\')))) {
    // A location under the archive folder is resolved on disk, as its letter case may differ from
    // the real file's. The part after the base is still in the archive's code page, as
    // resolveInBase expects.
    const std::string base = BaseLocation(baseDir_);
    if (location.starts_with(base)) {
      const auto path = files::resolveInBase(baseDir_, location.substr(base.size()));
      if (!path.empty())
        return QUrl::fromLocalFile(QString::fromStdString(path.string()));
    }
    QString path = text;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QUrl::fromLocalFile(path);
  }
  return QUrl::fromUserInput(text);
}

std::string QtBrowser::locationOf(const QUrl& url) const {
  // urlOf may have changed slashes or letter case, so a URL that navigate() loaded is given back
  // in the exact spelling the caller used.
  if (const auto it = navigated_.find(url.toString()); it != navigated_.end())
    return it->second;
  if (url.isLocalFile())
    return LocationFromQString(url.toLocalFile());
  return LocationFromQString(url.toString());
}

void QtBrowser::navigate(const std::string& location) {
  const QUrl url = urlOf(location);
  // Must be stored before the load starts, since acceptNavigation looks the location up through
  // locationOf.
  navigated_[url.toString()] = location;
  // The engine asks nothing before the blank page; it is told here.
  if (location == kBlankPage)
    acceptNavigation(url, false);
  view_->load(url);
}

bool QtBrowser::acceptNavigation(const QUrl& url, bool reload) {
  if (reload)
    return true; // a reload is no navigation: only its document completes
  // The blank page is announced by navigate() itself; should the engine ask about the same URL
  // while it is pending, beforeNavigate is not sent twice.
  if (pending_ && url.toString() == pendingUrl_)
    return true; // already told
  pendingUrl_ = url.toString();
  pendingLocation_ = locationOf(url);
  pending_ = true;
  events_.beforeNavigate(pendingLocation_);
  return true;
}

void QtBrowser::loadEnded(const QUrl& url) {
  // A reload leaves nothing pending, so it skips navigateComplete and sends documentComplete
  // alone.
  if (pending_ && url.toString() == pendingUrl_) {
    pending_ = false;
    events_.navigateComplete(pendingLocation_);
  }
  events_.documentComplete();
}

void QtBrowser::stop() {
  view_->stop();
}

void QtBrowser::refresh() {
  view_->reload();
}

bool QtBrowser::busy() const {
  return view_->page()->isLoading();
}

void QtBrowser::setBodyBorderStyle(const std::string& style) {
  QString value = QString::fromStdString(style);
  // The value goes between single quotes in the script below, where a quote would end the string
  // early and a backslash would alter what follows it.
  value.remove(QLatin1Char('\'')).remove(QLatin1Char('\\'));
  // The program's own world: it runs while the page's scripts are off.
  view_->page()->runJavaScript(
      QStringLiteral("if (document.body) document.body.style.borderStyle = '%1';").arg(value),
      QWebEngineScript::ApplicationWorld);
}

} // namespace ql
