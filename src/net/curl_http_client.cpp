/*
 * Downloads one URL at a time into a DownloadFile and tells an observer how it goes. Each download
 * runs through transfer(), which resets the shared Transfer record, sets the options and lets
 * libcurl call the functions here with that record as their user data. They pass on events and
 * write the body; the caller then commits the file or hands it to the placing queue, and reports
 * the final event. The handle and the record serve every download, so calls on one client must not
 * overlap.
 */
#include "net/curl_http_client.h"

#include "net/download_file.h"

#include <curl/curl.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace ql::net {

// State the libcurl callbacks share during one transfer. A null observer is allowed and silences
// the events, which is the state between downloads.
struct CurlHttpClient::Transfer {
  HttpObserver* observer = nullptr;
  DownloadFile* file = nullptr;
  std::int64_t maxBytes = 0;
  std::int64_t received = 0;
  std::int64_t reported = 0;
  bool tooLarge = false;
  bool newConnection = false;
  long status = 0;

  void event(HttpEvent event) const {
    if (observer != nullptr)
      observer->httpEvent(event);
  }
};

namespace {

using Transfer = CurlHttpClient::Transfer;

CURL* easy(void* handle) {
  return static_cast<CURL*>(handle);
}

void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // Only the final reply's body is kept; a redirect's own page is not.
  if (transfer->status >= 300 && transfer->status < 400)
    return bytes;
  // The limit is checked against the bytes that really arrive, as a server need not announce a
  // length. With maxBytes at 1000, chunks of 600 and 400 are kept and one more byte aborts.
  transfer->received += static_cast<std::int64_t>(bytes);
  if (transfer->received > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0; // aborts the transfer
  }
  return transfer->file->write(data, bytes) ? bytes : 0;
}

size_t readHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // libcurl passes each header line of every reply here, so the status follows a redirect chain
  // and ends as the final reply's. In "HTTP/1.1 302 Found" the first space is at 8, and the three
  // characters from 9 give 302. The line is not null-terminated, hence the copy before strtol.
  if (line.starts_with("HTTP/")) {
    const std::size_t space = line.find(' ');
    transfer->status =
        space == std::string_view::npos
            ? 0
            : std::strtol(std::string(line.substr(space + 1, 3)).c_str(), nullptr, 10);
    if (transfer->status >= 300 && transfer->status < 400)
      transfer->event(HttpEvent::Redirect);
    else if (transfer->status == 401 || transfer->status == 407)
      transfer->event(HttpEvent::AuthenticationNeeded);
  }
  // Any other count would make libcurl abort the transfer.
  return size * count;
}

int progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  static_assert(sizeof(curl_off_t) <= sizeof(std::int64_t));
  // Called often while nothing arrives; only new bytes are reported.
  if (now > transfer->reported && transfer->observer != nullptr && transfer->status < 300) {
    // Bytes of redirect and error replies are left out by the status test above; total is 0 while
    // the length is unknown.
    transfer->reported = now;
    transfer->event(HttpEvent::PacketReceived);
    transfer->observer->httpProgress(now, total);
  }
  return 0;
}

// Called only when a new connection is being made, after the name lookup. A download over the kept
// connection skips it, and so reports neither HostResolved nor Connected.
curl_socket_t openSocket(void* user, curlsocktype, curl_sockaddr* address) {
  auto* transfer = static_cast<Transfer*>(user);
  transfer->event(HttpEvent::HostResolved);
  transfer->newConnection = true;
  return ::socket(address->family, address->socktype, address->protocol);
}

int closeSocket(void* user, curl_socket_t socket) {
  // Between downloads (and at the end) no observer hears it.
  static_cast<Transfer*>(user)->event(HttpEvent::Disconnected);
  return ::close(socket);
}

// Runs for each request once its connection stands. Clearing newConnection makes a later request
// on the same connection report only SendingRequest.
int beforeRequest(void* user, char*, char*, int, int) {
  auto* transfer = static_cast<Transfer*>(user);
  if (transfer->newConnection)
    transfer->event(HttpEvent::Connected);
  transfer->newConnection = false;
  transfer->event(HttpEvent::SendingRequest);
  return CURL_PREREQFUNC_OK;
}

HttpEvent failureEvent(CURLcode code) {
  switch (code) {
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_COULDNT_RESOLVE_PROXY:
  case CURLE_URL_MALFORMAT:
    return HttpEvent::InvalidHost;
  case CURLE_COULDNT_CONNECT:
    return HttpEvent::ConnectionFailed;
  default:
    return HttpEvent::Failure;
  }
}

} // namespace

CurlHttpClient::CurlHttpClient() : transfer_(std::make_unique<Transfer>()) {
  // Must come before the first easy handle, and only once per process however many clients are
  // made.
  initialiseOnce();
  handle_ = curl_easy_init();
  if (handle_ == nullptr)
    throw std::runtime_error("libcurl: no easy handle");
}

// The cleanup closes a kept connection and so calls closeSocket, which still needs transfer_;
// members are destroyed only after this body.
CurlHttpClient::~CurlHttpClient() {
  curl_easy_cleanup(easy(handle_));
}

// Takes effect with the next download, as transfer() sets every option from settings_ anew.
void CurlHttpClient::configure(const HttpSettings& settings) {
  settings_ = settings;
}

bool CurlHttpClient::download(const std::string& url, const std::filesystem::path& target,
                              HttpObserver& observer) {
  DownloadFile file(target);
  HttpEvent result = transfer(url, file, observer);
  // A whole body is not yet success: the file must also reach its target. If it does not, the
  // DownloadFile has already removed its temporary.
  if (result == HttpEvent::Success && !file.commit())
    result = HttpEvent::Failure;
  observer.httpEvent(result);
  return result == HttpEvent::Success;
}

// Like download(), but the finished temporary goes to placing_ instead of being renamed here. True
// therefore means that the body is complete and queued, not that the target exists already.
bool CurlHttpClient::downloadDeferred(const std::string& url, const std::filesystem::path& target,
                                      HttpObserver& observer) {
  DownloadFile file(target);
  HttpEvent result = transfer(url, file, observer);
  std::filesystem::path body;
  if (result == HttpEvent::Success)
    body = file.finish();
  if (body.empty())
    result = result == HttpEvent::Success ? HttpEvent::Failure : result;
  else
    placing_.add(std::move(body), target);
  observer.httpEvent(result);
  return result == HttpEvent::Success;
}

std::uint64_t CurlHttpClient::deferredPlaced() {
  return placing_.placed();
}

bool CurlHttpClient::placeDeferred() {
  return placing_.placeAll();
}

HttpEvent CurlHttpClient::transfer(const std::string& url, DownloadFile& file,
                                   HttpObserver& observer) {
  if (!file.open())
    return HttpEvent::Failure;
  Transfer& transfer = *transfer_;
  // Assigned in place, never reallocated, because a kept connection still holds this address from
  // an earlier download.
  transfer = Transfer{&observer, &file, settings_.maxFileBytes};
  CURL* curl = easy(handle_);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  // The redirect list matters as much as the first one: it stops a reply from sending the client
  // to a file: or other non-web address.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT,
                   static_cast<long>(settings_.connectTimeoutSeconds));
  // Together these give up when less than 1 byte per second arrives for stallSeconds, so a slow
  // but moving download has no overall time limit.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings_.stallSeconds));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(settings_.maxFileBytes));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // An empty proxy turns off the environment's proxy variables; an empty
  // no-proxy list sends every host through the proxy that is set.
  if (settings_.proxy) {
    curl_easy_setopt(curl, CURLOPT_PROXY, settings_.proxy->host.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(settings_.proxy->port));
    curl_easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
  } else {
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
  }
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, readHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openSocket);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, closeSocket);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, beforeRequest);
  curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The observer and the file belong to the caller and may be gone when the kept connection closes
  // later.
  transfer = Transfer{};

  // libcurl reports CURLE_OK for a 404 too, so the status is tested as well. By then the error
  // page's text is in the temporary, which is why it is discarded.
  if (code == CURLE_OK && status > 0 && status < 400)
    return HttpEvent::Success;
  file.discard();
  return code == CURLE_OK ? HttpEvent::Failure : failureEvent(code);
}

} // namespace ql::net
