#pragma once

#include "core/ports/http_client.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ql::net {

// The file of the module that holds the libcurl client. The desktop program
// loads it on the first download, so that its start does not load libcurl
// and the TLS libraries under it.
inline constexpr const char* kHttpModuleFile = "quillora-http.so";

// The module's one entry point: a new client, owned by the caller.
using MakeHttpClientFunction = HttpClient*();
inline constexpr const char* kMakeHttpClientSymbol = "quillora_make_http_client";

// The module could not be found, loaded or asked for a client.
class HttpModuleError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Where the module is looked for, in order: beside the program (the build
// folder, a portable copy), then the installed prefix's library folder
// (`libraryFolder` taken from PREFIX, the parent of the program's bin).
std::vector<std::filesystem::path> HttpModulePlaces(const std::filesystem::path& programFolder,
                                                    const std::filesystem::path& libraryFolder);

// A client of the module found at the first of `places` that holds it; the
// module stays loaded for the process's life. Throws HttpModuleError.
std::unique_ptr<HttpClient> LoadHttpClient(const std::vector<std::filesystem::path>& places);

// LoadHttpClient over the places of the running program, or over those
// set by SetHttpModulePlaces (tests).
std::unique_ptr<HttpClient> LoadInstalledHttpClient();
void SetHttpModulePlaces(std::vector<std::filesystem::path> places);

} // namespace ql::net
