// The entry point of the module that the desktop program loads for its
// downloads; everything else in the module stays local to it.
#include "net/curl_http_client.h"
#include "net/http_module.h"

extern "C" __attribute__((visibility("default"))) ql::HttpClient* quillora_make_http_client() {
  return new ql::net::CurlHttpClient();
}
