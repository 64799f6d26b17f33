/*
 * Checks how the HTTP client module is located and loaded: the order of the places, a real
 * download from a local nginx, and the error text when no place serves. The site, the server's
 * files and the downloads share one temporary folder.
 */
#include "net/http_module.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ql::net {
namespace {

namespace fs = std::filesystem;

// download() takes its observer by reference, so even a test with no interest in events must pass
// one.
class NoObserver : public HttpObserver {
public:
  void httpEvent(HttpEvent) override {}
  void httpProgress(std::int64_t, std::int64_t) override {}
};

TEST(HttpModule, PlacesAreBesideTheProgramThenThePrefixLibraryFolder) {
  // A relative library folder is taken from the parent of the program folder: /opt/q/bin with
  // lib/quillora gives /opt/q/lib/quillora.
  EXPECT_EQ(HttpModulePlaces("/opt/q/bin", "lib/quillora"),
            (std::vector<fs::path>{"/opt/q/bin/quillora-http.so",
                                   "/opt/q/lib/quillora/quillora-http.so"}));
  // A packager's absolute library folder is taken as it is.
  EXPECT_EQ(HttpModulePlaces("/usr/bin", "/usr/lib64/quillora").back(),
            fs::path("/usr/lib64/quillora/quillora-http.so"));
}

// The first place that holds the module serves; the client downloads as
// the one linked into the command line does, also when loaded again.
TEST(HttpModule, ALoadedClientDownloads) {
  test::TempDir dir;
  fs::create_directories(dir / "site");
  dir.write("site/page.html", "<html>page</html>");
  test::NginxServer nginx(dir / "site", dir / "nginx");
  // The first place does not exist, so a download proves that the search goes on to the second.
  const std::vector<fs::path> places = {dir / "absent" / kHttpModuleFile, QUILLORA_HTTP_MODULE};
  // The client is destroyed at the end of each pass, so the second load follows a full release.
  // Separate file names keep the second check from reading the first result.
  for (const char* name : {"first.html", "second.html"}) {
    std::unique_ptr<HttpClient> client = LoadHttpClient(places);
    client->configure({});
    NoObserver observer;
    ASSERT_TRUE(client->download(nginx.url() + "/page.html", dir / name, observer));
    EXPECT_EQ(test::readBytes(dir / name), "<html>page</html>");
  }
}

TEST(HttpModule, AModuleThatCannotServeIsNamedInTheError) {
  test::TempDir dir;
  dir.write("text/quillora-http.so", "not a shared object");
  struct Case {
    std::vector<fs::path> places;
    std::vector<std::string> saying;
  };
  // In order: both places are absent and both are listed, the file is there but is not a library,
  // and the library loads but lacks the entry function.
  const Case cases[] = {
      {{dir / "a" / kHttpModuleFile, dir / "b" / kHttpModuleFile},
       {"Не найден модуль загрузки quillora-http.so", (dir / "a" / kHttpModuleFile).string(),
        (dir / "b" / kHttpModuleFile).string()}},
      {{dir / "text/quillora-http.so"},
       {(dir / "text/quillora-http.so").string(), "не загружается"}},
      {{QUILLORA_EMPTY_MODULE}, {QUILLORA_EMPTY_MODULE, "нет функции quillora_make_http_client"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.places.front().string());
    try {
      LoadHttpClient(c.places);
      ADD_FAILURE() << "no error";
    } catch (const HttpModuleError& error) {
      for (const std::string& part : c.saying)
        EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
    }
  }
}

} // namespace
} // namespace ql::net
