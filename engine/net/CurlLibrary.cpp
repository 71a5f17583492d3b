/*
 * Turns a list of shared-library names into a ready table of libcurl function pointers. Load looks
 * the list up in a process-wide cache and on a miss calls Open, which tries the names in order and
 * has Resolve fill the table one entry at a time. The outcome, a library or an error text, is
 * cached and handed back on later calls.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>

namespace engine {
namespace {

struct Loaded {
  std::unique_ptr<CurlLibrary> library;
  std::string error;
};

// Adds a name it cannot find to `missing` instead of stopping, so one message lists all the gaps,
// as in "curl_multi_poll, curl_easy_init".
template <class F>
bool Resolve(void* handle, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (out == nullptr)
    missing += std::string(missing.empty() ? "" : ", ") + name;
  return out != nullptr;
}

Loaded Open(std::initializer_list<const char*> names) {
  std::string tried;
  for (const char* name : names) {
    // Never closed: curl's global state lives as long as the process.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      // dlerror may return null, which must not be appended to a string, so the library's name
      // stands in.
      const char* why = dlerror();
      tried += std::string(tried.empty() ? "" : "; ") + (why != nullptr ? why : name);
      continue;
    }
    auto curl = std::make_unique<CurlLibrary>();
    std::string missing;
    Resolve(handle, "curl_global_init", curl->global_init, missing);
    Resolve(handle, "curl_multi_init", curl->multi_init, missing);
    Resolve(handle, "curl_multi_cleanup", curl->multi_cleanup, missing);
    Resolve(handle, "curl_multi_add_handle", curl->multi_add_handle, missing);
    Resolve(handle, "curl_multi_remove_handle", curl->multi_remove_handle, missing);
    Resolve(handle, "curl_multi_perform", curl->multi_perform, missing);
    Resolve(handle, "curl_multi_poll", curl->multi_poll, missing);
    Resolve(handle, "curl_multi_info_read", curl->multi_info_read, missing);
    Resolve(handle, "curl_easy_init", curl->easy_init, missing);
    Resolve(handle, "curl_easy_setopt", curl->easy_setopt, missing);
    Resolve(handle, "curl_easy_getinfo", curl->easy_getinfo, missing);
    Resolve(handle, "curl_easy_strerror", curl->easy_strerror, missing);
    Resolve(handle, "curl_easy_cleanup", curl->easy_cleanup, missing);
    // One gap rejects the candidate, so callers need not test the table's pointers.
    if (!missing.empty()) {
      tried += std::string(tried.empty() ? "" : "; ") + name + " lacks " + missing;
      dlclose(handle);
      continue;
    }
    if (curl->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      tried += std::string(tried.empty() ? "" : "; ") + name + " does not initialise";
      continue;
    }
    return {std::move(curl), {}};
  }
  return {nullptr, tried};
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(std::initializer_list<const char*> names, std::string& error) {
  // Process-wide, as the dlopen'd library is: loaded once, it stays until the process ends.
  static std::map<std::string, Loaded> loaded;
  std::string key;
  for (const char* name : names)
    key += std::string(name) + '\n';
  auto found = loaded.find(key);
  // A failed try is stored too: a later call with the same names in the same order gets the same
  // error without trying dlopen again.
  if (found == loaded.end())
    found = loaded.emplace(key, Open(names)).first;
  error = found->second.error;
  return found->second.library.get();
}

}  // namespace engine
