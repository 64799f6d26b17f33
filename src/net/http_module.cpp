/*
 * Finds the download module on disk, loads it and asks its entry point for a client.
 * LoadInstalledHttpClient chooses the list of places, entryPoint takes the first one that holds a
 * regular file, and LoadHttpClient wraps the new client in a unique_ptr.
 */
#include "net/http_module.h"

#include "core/ports/program_folder.h"

#include <dlfcn.h>
#include <string>

namespace ql::net {
namespace {

std::vector<std::filesystem::path>& setPlaces() {
  static std::vector<std::filesystem::path> places;
  return places;
}

std::string placesText(const std::vector<std::filesystem::path>& places) {
  std::string text;
  for (const auto& place : places)
    text += (text.empty() ? "" : ", ") + place.string();
  return text;
}

// A module loaded before is found again by dlopen; none is ever closed, as
// its clients' code must outlive every client.
MakeHttpClientFunction* entryPoint(const std::vector<std::filesystem::path>& places) {
  for (const auto& place : places) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(place, error))
      continue;
    // A module that exists but does not load ends the search with an error; later places are not
    // tried. RTLD_NOW brings out missing functions here rather than in the middle of a download,
    // and RTLD_LOCAL keeps the module's symbols from serving other libraries.
    void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
      throw HttpModuleError("Модуль загрузки \"" + place.string() +
                            "\" не загружается: " + ::dlerror());
    void* symbol = ::dlsym(module, kMakeHttpClientSymbol);
    if (symbol == nullptr)
      throw HttpModuleError("В модуле загрузки \"" + place.string() + "\" нет функции " +
                            kMakeHttpClientSymbol);
    return reinterpret_cast<MakeHttpClientFunction*>(symbol);
  }
  throw HttpModuleError(std::string("Не найден модуль загрузки ") + kHttpModuleFile +
                        " (искали: " + placesText(places) + "). Переустановите программу.");
}

} // namespace

std::vector<std::filesystem::path> HttpModulePlaces(const std::filesystem::path& programFolder,
                                                    const std::filesystem::path& libraryFolder) {
  // With /usr/bin and lib/quillora the second place lies in /usr/lib/quillora. The program folder
  // must have no trailing slash, or parent_path() would only strip that.
  return {programFolder / kHttpModuleFile,
          programFolder.parent_path() / libraryFolder / kHttpModuleFile};
}

std::unique_ptr<HttpClient> LoadHttpClient(const std::vector<std::filesystem::path>& places) {
  MakeHttpClientFunction* make = entryPoint(places);
  return std::unique_ptr<HttpClient>(make());
}

std::unique_ptr<HttpClient> LoadInstalledHttpClient() {
  const std::vector<std::filesystem::path>& set = setPlaces();
  // An empty list stands for "not set", so setting an empty one brings the default places back.
  return LoadHttpClient(set.empty() ? HttpModulePlaces(ProgramFolder(), QUILLORA_MODULE_DIR) : set);
}

void SetHttpModulePlaces(std::vector<std::filesystem::path> places) {
  setPlaces() = std::move(places);
}

} // namespace ql::net
