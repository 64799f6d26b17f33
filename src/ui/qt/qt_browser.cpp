#include "ui/qt/qt_browser.h"

#include "core/files/base_path.h"
#include "core/text/cp1251.h"
#include "core/viewer/location.h"

#include <QDesktopServices>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace ql {
namespace {

std::string urlText(const QUrl& url) {
  return url.toEncoded().toStdString();
}

bool fetchedThroughFilter(const QUrl& url) {
  const QString scheme = url.scheme();
  return scheme == QLatin1String("file") || scheme == QLatin1String("http") ||
         scheme == QLatin1String("https");
}

PageLoad loadOf(QWebEngineUrlRequestInfo::ResourceType type) {
  switch (type) {
  case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
    return PageLoad::Page;
  case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
    return PageLoad::Frame;
  case QWebEngineUrlRequestInfo::ResourceTypeXhr:
    return PageLoad::Read;
  default:
    return PageLoad::Part;
  }
}

} // namespace

// Every request of the profile's pages: what PageAccess refuses is blocked.
class QtBrowser::RequestFilter : public QWebEngineUrlRequestInterceptor {
public:
  RequestFilter(const PageAccess& access, QObject* parent)
      : QWebEngineUrlRequestInterceptor(parent), access_(access) {}

  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (!access_.mayLoad(urlText(info.requestUrl()), loadOf(info.resourceType()),
                         urlText(info.firstPartyUrl())))
      info.block(true);
  }

private:
  const PageAccess& access_;
};

class QtBrowser::Page : public QWebEnginePage {
public:
  Page(QtBrowser& owner, QWebEngineProfile* profile)
      : QWebEnginePage(profile, profile), owner_(owner) {}

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (url.scheme() == QLatin1String("mailto")) {
      // The mail program takes it; the page and the lists stay as they are.
      QDesktopServices::openUrl(url);
      return false;
    }
    if (!isMainFrame) {
      // A frame's file or web document is judged by the request filter: a
      // refusal here would leave the frame without its load event.
      return fetchedThroughFilter(url) ||
             owner_.access_.mayLoad(urlText(url), PageLoad::Frame, urlText(this->url()));
    }
    // Refused here, a page's navigation never reaches the address list.
    if (!owner_.access_.mayLoad(urlText(url), PageLoad::Page, {}))
      return false;
    return owner_.acceptNavigation(url, type == NavigationTypeReload);
  }

private:
  QtBrowser& owner_;
};

QString LocationToQString(const std::string& location) {
  return QString::fromStdString(text::toUtf8(location));
}

std::string LocationFromQString(const QString& text) {
  if (auto bytes = text::fromUtf8(text.toStdString()))
    return *std::move(bytes);
  return QUrl::fromUserInput(text).toEncoded().toStdString();
}

QtBrowser::QtBrowser(QWebEngineView* view, BrowserEvents& events)
    : QObject(view), view_(view), events_(events),
      // Off the record, as the default profile: nothing of the web is kept.
      profile_(new QWebEngineProfile(this)) {
  profile_->setUrlRequestInterceptor(new RequestFilter(access_, profile_));
  page_ = new Page(*this, profile_);
  view->setPage(page_);
  QWebEngineSettings* settings = page_->settings();
  // Archive pages without a charset are Windows-1251.
  settings->setDefaultTextEncoding(QStringLiteral("windows-1251"));
  // Qt 6.4 loads no picture or style sheet of a local page without it; the
  // request filter keeps local pages to the archive instead.
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  // Other programs start from a click only (a mail link), never from a
  // page's script; acceptNavigationRequest refuses every scheme but mailto.
  settings->setUnknownUrlSchemePolicy(
      QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
  connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
      loadEnded(info.url());
  });
  connect(page_, &QWebEnginePage::loadProgress, this,
          [this](int progress) { events_.progressChange(progress, 100); });
  connect(page_, &QWebEnginePage::linkHovered, this,
          [this](const QString& url) { events_.statusTextChange(LocationFromQString(url)); });
}

QtBrowser::~QtBrowser() {
  // The page goes before its profile.
  delete page_;
}

void QtBrowser::setBaseDir(const std::filesystem::path& baseDir) {
  baseDir_ = baseDir;
  access_ = PageAccess(baseDir);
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
  if (const auto it = navigated_.find(url.toString()); it != navigated_.end())
    return it->second;
  if (url.isLocalFile())
    return LocationFromQString(url.toLocalFile());
  return LocationFromQString(url.toString());
}

void QtBrowser::navigate(const std::string& location) {
  const QUrl url = urlOf(location);
  navigated_[url.toString()] = location;
  // The engine asks nothing before the blank page; it is told here.
  if (location == kBlankPage)
    acceptNavigation(url, false);
  view_->load(url);
}

bool QtBrowser::acceptNavigation(const QUrl& url, bool reload) {
  if (reload)
    return true; // a reload is no navigation: only its document completes
  if (pending_ && url.toString() == pendingUrl_)
    return true; // already told
  pendingUrl_ = url.toString();
  pendingLocation_ = locationOf(url);
  pending_ = true;
  events_.beforeNavigate(pendingLocation_);
  return true;
}

void QtBrowser::loadEnded(const QUrl& url) {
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
  value.remove(QLatin1Char('\'')).remove(QLatin1Char('\\'));
  // The page's own world while its scripts run: a world of the program's
  // own is built for each page and torn down at the next navigation, which
  // it holds back by some milliseconds. With the page's scripts off only
  // the program's world runs.
  QWebEnginePage* page = view_->page();
  const bool pageScripts = page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
  page->runJavaScript(
      QStringLiteral("if (document.body) document.body.style.borderStyle = '%1';").arg(value),
      pageScripts ? QWebEngineScript::MainWorld : QWebEngineScript::ApplicationWorld);
}

} // namespace ql
