#pragma once

#include "core/files/placing_queue.h"
#include "core/ports/http_client.h"

#include <cstdint>
#include <memory>

namespace ql::net {

class DownloadFile;

// The HTTP client over libcurl. One easy handle serves every download of
// the client, so its connection is kept between the files of a run.
class CurlHttpClient : public HttpClient {
public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void configure(const HttpSettings& settings) override;
  bool download(const std::string& url, const std::filesystem::path& target,
                HttpObserver& observer) override;
  bool downloadDeferred(const std::string& url, const std::filesystem::path& target,
                        HttpObserver& observer) override;
  std::uint64_t deferredPlaced() override;
  bool placeDeferred() override;

  struct Transfer;

private:
  // The transfer into `file`: Success when its body came whole, else the
  // failure's event with the body discarded.
  HttpEvent transfer(const std::string& url, DownloadFile& file, HttpObserver& observer);

  void* handle_;
  HttpSettings settings_;
  // The callbacks' data, for the client's life: a kept connection calls
  // back with it when it closes later.
  std::unique_ptr<Transfer> transfer_;
  files::PlacingQueue placing_;
};

} // namespace ql::net
