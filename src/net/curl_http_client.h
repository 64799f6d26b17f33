#pragma once

#include "core/ports/http_client.h"

#include <cstdint>
#include <memory>

namespace ql::net {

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

  struct Transfer;

private:
  void* handle_;
  HttpSettings settings_;
  // The callbacks' data, for the client's life: a kept connection calls
  // back with it when it closes later.
  std::unique_ptr<Transfer> transfer_;
};

} // namespace ql::net
