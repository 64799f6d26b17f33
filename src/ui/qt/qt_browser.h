#pragma once

#include "core/ports/browser.h"
#include "core/viewer/page_access.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <map>
#include <string>

class QWebEngineView;
class QWebEnginePage;
class QWebEngineProfile;

namespace ql {

// The browser port over QWebEngineView. Navigations of the main frame are
// reported before they start and when they end; a location that was
// navigated to is reported back as that same text. Its profile of its own
// holds the filter that keeps pages to PageAccess.
class QtBrowser : public QObject, public Browser {
public:
  QtBrowser(QWebEngineView* view, BrowserEvents& events);
  ~QtBrowser() override;

  void setBaseDir(const std::filesystem::path& baseDir);
  void navigate(const std::string& location) override;
  void stop() override;
  void refresh() override;
  bool busy() const override;
  void setBodyBorderStyle(const std::string& style) override;

  QWebEnginePage* page() const;
  // What the browser loads for a location.
  QUrl urlOf(const std::string& location) const;
  // A location in the archive's code page for a URL the page reports.
  std::string locationOf(const QUrl& url) const;

private:
  class Page;
  class RequestFilter;
  bool acceptNavigation(const QUrl& url, bool reload);
  void loadEnded(const QUrl& url);

  QWebEngineView* view_;
  BrowserEvents& events_;
  std::filesystem::path baseDir_;
  PageAccess access_;
  QWebEngineProfile* profile_;
  Page* page_;
  std::map<QString, std::string> navigated_; // URL -> the location text
  QString pendingUrl_;
  std::string pendingLocation_;
  bool pending_ = false;
};

// A location as the address box shows it, and back; a text that the code
// page cannot hold is kept as its encoded URL.
QString LocationToQString(const std::string& location);
std::string LocationFromQString(const QString& text);

} // namespace ql
