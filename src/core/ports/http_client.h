#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace ql {

// The stages of a transfer that the update dialog's status line shows.
enum class HttpEvent {
  HostResolved,
  InvalidHost,
  Connected,
  ConnectionFailed,
  SendingRequest,
  PacketReceived,
  Redirect,
  AuthenticationNeeded,
  Success,
  Failure,
  Disconnected,
};

// The status line's text of an event, UTF-8.
const char* HttpEventText(HttpEvent event);

// Told about a transfer while it runs, on the thread that downloads.
class HttpObserver {
public:
  virtual ~HttpObserver() = default;
  virtual void httpEvent(HttpEvent event) = 0;
  // Bytes of the body so far; `total` is 0 while the size is not known.
  virtual void httpProgress(std::int64_t received, std::int64_t total) = 0;
};

struct HttpProxy {
  std::string host;
  int port = 8080;
};

struct HttpSettings {
  // Only this proxy is used; the environment's proxy variables never are.
  std::optional<HttpProxy> proxy;
  std::int64_t maxFileBytes = 64LL * 1024 * 1024;
  int connectTimeoutSeconds = 15;
  // The transfer is given up when less than 1 byte a second arrives for
  // this long.
  int stallSeconds = 30;
};

// A GET of one address into one local file. One client serves a whole run
// and keeps its connection between files.
class HttpClient {
public:
  virtual ~HttpClient() = default;
  virtual void configure(const HttpSettings& settings) = 0;
  // True when the transfer completed with a status below 400: only then is
  // `target` replaced, whole. Otherwise `target` stays as it was and no
  // temporary is left. The folder of `target` must exist.
  virtual bool download(const std::string& url, const std::filesystem::path& target,
                        HttpObserver& observer) = 0;
  // As download, but a whole body may reach `target` later, so that many
  // bodies share one wait for the disk: bodies are put in place in the
  // order they came, each only when it is on disk. Until then `target` is
  // as it was.
  virtual bool downloadDeferred(const std::string& url, const std::filesystem::path& target,
                                HttpObserver& observer) = 0;
  // How many bodies of downloadDeferred are in place over the client's
  // life, without waiting: the first ones, as the order holds.
  virtual std::uint64_t deferredPlaced() = 0;
  // Waits until every body of downloadDeferred is in place. False when one
  // could not be put there since the last call: then no later one was.
  virtual bool placeDeferred() = 0;
};

} // namespace ql
