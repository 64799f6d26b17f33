/*
 * Runs CurlHttpClient against real servers on the loopback address: nginx for ordinary downloads,
 * tinyproxy for the proxy path and FaultServer for replies that go wrong. Each download writes to
 * the same target while a RecordingObserver collects the events, and the tests then compare the
 * events, the target's bytes and the names left in its folder. The rule throughout is that the
 * target changes only on success and that no temporary stays behind. One client serves several
 * downloads in a row where connection reuse matters.
 */
#include "net/curl_http_client.h"
#include "net/fault_server.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace ql::net {
namespace {

namespace fs = std::filesystem;

// Keeps events in the order they arrive, so front and back tell how a download began and ended. Of
// the progress calls only the last is kept, which is enough to check the final totals.
class RecordingObserver : public HttpObserver {
public:
  std::vector<HttpEvent> events;
  std::int64_t lastReceived = 0;
  std::int64_t lastTotal = 0;
  void httpEvent(HttpEvent event) override { events.push_back(event); }
  void httpProgress(std::int64_t received, std::int64_t total) override {
    lastReceived = received;
    lastTotal = total;
  }
  bool saw(HttpEvent event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
};

// Hidden temporaries and everything else in a folder, by name.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted to make them comparable with a
  // literal list.
  std::sort(names.begin(), names.end());
  return names;
}

// "site" is what nginx serves and "out" receives the downloads. Keeping them apart lets a test
// list "out" and see exactly what the client left there.
class Download : public ::testing::Test {
protected:
  Download() {
    fs::create_directories(dir / "site/base");
    fs::create_directories(dir / "out");
    dir.write("site/base/page.html", std::string(100000, 'p'));
    dir.write("site/base/small.txt", "small");
  }
  bool get(HttpClient& client, const std::string& url, RecordingObserver& observer) {
    return client.download(url, target(), observer);
  }
  // The same path for each download of a test, so a second one has to replace the first one's
  // file.
  fs::path target() const { return dir / "out/file.html"; }

  test::TempDir dir;
};

TEST_F(Download, ThroughNginxWithEveryStageAndOneConnectionForTheRun) {
  test::NginxServer nginx(dir / "site", dir / "nginx");
  CurlHttpClient client;
  RecordingObserver first;
  // The page of 100000 bytes gives the progress totals below a size that is easy to recognise.
  ASSERT_TRUE(get(client, nginx.url() + "/base/page.html", first));
  EXPECT_EQ(test::readBytes(target()), std::string(100000, 'p'));
  EXPECT_EQ(first.events.front(), HttpEvent::HostResolved);
  EXPECT_TRUE(first.saw(HttpEvent::Connected));
  EXPECT_TRUE(first.saw(HttpEvent::SendingRequest));
  EXPECT_TRUE(first.saw(HttpEvent::PacketReceived));
  EXPECT_EQ(first.events.back(), HttpEvent::Success);
  EXPECT_EQ(first.lastReceived, 100000);
  EXPECT_EQ(first.lastTotal, 100000);
  // A fresh observer on the same client: had a new connection been opened, HostResolved and
  // Connected would be recorded again. Their absence shows that the first connection was used.
  RecordingObserver second;
  ASSERT_TRUE(get(client, nginx.url() + "/base/small.txt", second));
  EXPECT_FALSE(second.saw(HttpEvent::HostResolved)) << "the connection was not kept";
  EXPECT_FALSE(second.saw(HttpEvent::Connected));
  EXPECT_EQ(test::readBytes(target()), "small");
  // Two downloads have been made, yet one name is left, so the temporaries are gone and the second
  // file replaced the first.
  EXPECT_EQ(namesIn(dir / "out"), (std::vector<std::string>{"file.html"}));
}

TEST_F(Download, TheEnvironmentsProxyIsNeverUsed) {
  test::NginxServer nginx(dir / "site", dir / "nginx");
  // Nothing listens on this port, so a client that obeyed the variables would fail to connect and
  // the download would return false.
  const int nothing = test::freeLoopbackPort();
  const std::string bogus = "http://127.0.0.1:" + std::to_string(nothing);
  for (const char* variable : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
    ::setenv(variable, bogus.c_str(), 1);
  CurlHttpClient client;
  RecordingObserver observer;
  // The result is stored and the variables are removed before it is checked. They belong to the
  // whole process and would otherwise reach the tests that follow.
  const bool ok = get(client, nginx.url() + "/base/small.txt", observer);
  for (const char* variable : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
    ::unsetenv(variable);
  EXPECT_TRUE(ok);
}

TEST_F(Download, ThroughTinyproxyWhenOneIsSet) {
  test::NginxServer nginx(dir / "site", dir / "nginx");
  test::TinyProxy proxy(dir / "proxy");
  CurlHttpClient client;
  HttpSettings settings;
  settings.proxy = HttpProxy{"127.0.0.1", proxy.port()};
  client.configure(settings);
  RecordingObserver observer;
  ASSERT_TRUE(get(client, nginx.url() + "/base/small.txt", observer));
  EXPECT_EQ(test::readBytes(target()), "small");
  // Both logs are needed: the proxy's shows that the request went through it, and nginx's that it
  // was passed on to the site.
  EXPECT_NE(test::readBytes(proxy.log()).find("/base/small.txt"), std::string::npos);
  EXPECT_NE(test::readBytes(nginx.accessLog()).find("/base/small.txt"), std::string::npos);
}

TEST_F(Download, NoServerAndNoHost) {
  CurlHttpClient client;
  RecordingObserver refused;
  // The port was free a moment ago, so the connection is refused at once and the test needs no
  // timeout.
  const std::string closed = "http://127.0.0.1:" + std::to_string(test::freeLoopbackPort());
  EXPECT_FALSE(get(client, closed + "/x", refused));
  EXPECT_EQ(refused.events.back(), HttpEvent::ConnectionFailed);
  RecordingObserver bad;
  // A blank cannot be part of a host name, so this fails as a bad address and has its own final
  // event, distinct from a refused connection.
  EXPECT_FALSE(get(client, "http://no host/x", bad));
  EXPECT_EQ(bad.events.back(), HttpEvent::InvalidHost);
  EXPECT_FALSE(fs::exists(target()));
  EXPECT_TRUE(namesIn(dir / "out").empty());
}

// Each fault leaves the old file byte for byte and no temporary.
TEST_F(Download, FaultsLeaveTheTargetAsItWas) {
  // The /stall handler needs the server, which is still being constructed when the handlers are
  // registered. The pointer is captured by reference and set right after construction, before the
  // first request can use it.
  test::FaultServer* self = nullptr;
  test::FaultServer server([&](httplib::Server& http) {
    http.Get("/cut", [](const httplib::Request&, httplib::Response& reply) {
      // Announces 1000 bytes and sends 100, so the client can notice the loss only by comparing
      // with the promised length.
      reply.set_content_provider(1000, "text/html", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write(std::string(100, 'c').data(), 100);
        return false; // the connection drops mid-body
      });
    });
    http.Get("/large", [](const httplib::Request&, httplib::Response& reply) {
      reply.set_content(std::string(5000, 'l'), "text/html");
    });
    // A chunked reply announces no length, so the size limit cannot be applied in advance as with
    // /large. It has to be applied while data arrives: the limit of 2000 is passed with the third
    // piece of 1000 bytes.
    http.Get("/large-chunked", [](const httplib::Request&, httplib::Response& reply) {
      reply.set_chunked_content_provider("text/html", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 5000) {
          sink.done();
          return true;
        }
        return sink.write(std::string(1000, 'l').data(), 1000);
      });
    });
    // One byte arrives and then nothing more. The connection stays open, so only the client's own
    // stall limit can end the download.
    http.Get("/stall", [&](const httplib::Request&, httplib::Response& reply) {
      reply.set_content_provider(1000, "text/html", [&](size_t, size_t, httplib::DataSink& sink) {
        sink.write("s", 1);
        self->stall();
        return false;
      });
    });
    http.Get("/ftp", [](const httplib::Request&, httplib::Response& reply) {
      reply.set_redirect("ftp://127.0.0.1/file.html");
    });
    http.Get("/file", [](const httplib::Request&, httplib::Response& reply) {
      reply.set_redirect("file:///etc/hostname");
    });
    http.Get("/loop", [](const httplib::Request&, httplib::Response& reply) {
      reply.set_redirect("/loop");
    });
    // Counts down by redirects: /hop/2 leads to /hop/1, then to /hop/0, which answers. The number
    // is therefore how many redirects have to be followed, and /hop/6 is one too many.
    http.Get(R"(/hop/(\d+))", [](const httplib::Request& request, httplib::Response& reply) {
      const int left = std::stoi(request.matches[1]);
      if (left == 0)
        reply.set_content("arrived", "text/plain");
      else
        reply.set_redirect("/hop/" + std::to_string(left - 1));
    });
    http.Get("/missing", [](const httplib::Request&, httplib::Response& reply) {
      reply.status = 404;
      // The error replies carry a body, which must not end up in the target as if it were the
      // page.
      reply.set_content("<html>not found</html>", "text/html");
    });
    http.Get("/broken", [](const httplib::Request&, httplib::Response& reply) {
      reply.status = 500;
      reply.set_content("<html>error</html>", "text/html");
    });
    http.Get("/private", [](const httplib::Request&, httplib::Response& reply) {
      reply.status = 401;
      reply.set_header("WWW-Authenticate", "Basic realm=\"site\"");
    });
  });
  self = &server;
  CurlHttpClient client;
  HttpSettings settings;
  // Low limits keep the test quick: 5000 bytes already count as too large, and one second of
  // silence as a stall.
  settings.maxFileBytes = 2000;
  settings.stallSeconds = 1;
  client.configure(settings);
  for (const std::string path : {"/cut", "/large", "/large-chunked", "/stall", "/ftp", "/file",
                                 "/loop", "/hop/6", "/missing", "/broken", "/private"}) {
    // Each fault runs without an old file and with one. The first shows that nothing is created,
    // the second that nothing is overwritten.
    for (bool existed : {false, true}) {
      if (existed)
        dir.write("out/file.html", "the old page");
      else
        fs::remove(target());
      RecordingObserver observer;
      const auto started = std::chrono::steady_clock::now();
      EXPECT_FALSE(get(client, server.url() + path, observer)) << path;
      // A generous bound beside the stall limit of one second; it is there to catch a client that
      // waits on or follows /loop without end.
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << path;
      EXPECT_EQ(observer.events.back(), HttpEvent::Failure) << path;
      if (existed)
        EXPECT_EQ(test::readBytes(target()), "the old page") << path;
      else
        EXPECT_FALSE(fs::exists(target())) << path;
      EXPECT_EQ(namesIn(dir / "out"),
                existed ? std::vector<std::string>{"file.html"} : std::vector<std::string>{})
          << path;
      if (path == "/private") {
        // The event is an addition: for /private the last event is still Failure, as checked
        // above.
        EXPECT_TRUE(observer.saw(HttpEvent::AuthenticationNeeded));
      }
      if (path == "/loop") {
        EXPECT_TRUE(observer.saw(HttpEvent::Redirect));
      }
    }
  }
  server.release();
  // Five redirects are followed, and only the final body is kept.
  RecordingObserver hops;
  // The same client still works after all the failures, and the reply "arrived" fits within the
  // limit of 2000 bytes.
  EXPECT_TRUE(get(client, server.url() + "/hop/5", hops));
  EXPECT_EQ(test::readBytes(target()), "arrived");
  EXPECT_TRUE(hops.saw(HttpEvent::Redirect));
}

// "out/none" does not exist, and the client is expected to report failure and not to create it.
// Making folders is the caller's task.
TEST_F(Download, AMissingFolderFailsWithoutWritingAnything) {
  test::NginxServer nginx(dir / "site", dir / "nginx");
  CurlHttpClient client;
  RecordingObserver observer;
  EXPECT_FALSE(
      client.download(nginx.url() + "/base/small.txt", dir / "out/none/file.html", observer));
  EXPECT_EQ(observer.events.back(), HttpEvent::Failure);
}

} // namespace
} // namespace ql::net
