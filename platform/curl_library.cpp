/*
 * Loads libcurl by name with dlopen on first request, binds each entry point the program uses into
 * a CurlLibrary table and runs the library's global set-up. LoadCurlLibrary keeps the outcome
 * behind a once flag, so every later call returns the same table or the same failure text.
 */
#include "platform/curl_library.h"

#include <dlfcn.h>

#include <mutex>

#ifndef TOLVANE_CURL_LIBRARY
#define TOLVANE_CURL_LIBRARY "libcurl.so.4"
#endif

namespace {

struct Loaded {
  CurlLibrary library{};
  bool ok = false;
  std::string error;
};

template <typename F>
bool Bind(void* handle, const char* name, F& slot, std::string& error) {
  // Each symbol is cast to its slot's own function-pointer type; a missing one puts its name in
  // error, and the chain below stops there, so error names only the first missing symbol.
  void* symbol = dlsym(handle, name);
  if (!symbol) {
    error = std::string("the file transfer library ") + TOLVANE_CURL_LIBRARY + " has no " + name;
    return false;
  }
  slot = reinterpret_cast<F>(symbol);
  return true;
}

Loaded Load() {
  Loaded out;
  // Kept for the life of the process: libcurl is never unloaded once set up.
  void* handle = dlopen(TOLVANE_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    out.error = std::string("Unable to load the file transfer library ") + TOLVANE_CURL_LIBRARY +
                (why ? std::string(": ") + why : std::string());
    return out;
  }
  CurlLibrary& c = out.library;
  if (!Bind(handle, "curl_global_init", c.global_init, out.error) ||
      !Bind(handle, "curl_easy_init", c.easy_init, out.error) ||
      !Bind(handle, "curl_easy_setopt", c.easy_setopt, out.error) ||
      !Bind(handle, "curl_easy_perform", c.easy_perform, out.error) ||
      !Bind(handle, "curl_easy_cleanup", c.easy_cleanup, out.error) ||
      !Bind(handle, "curl_easy_strerror", c.easy_strerror, out.error) ||
      !Bind(handle, "curl_easy_escape", c.easy_escape, out.error) || !Bind(handle, "curl_free", c.free, out.error) ||
      !Bind(handle, "curl_slist_append", c.slist_append, out.error) ||
      !Bind(handle, "curl_slist_free_all", c.slist_free_all, out.error))
    return out;
  // Set-up runs only once every symbol is bound; a failure here leaves ok false with the table
  // filled.
  if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    out.error = "Unable to set up the file transfer library";
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace

const CurlLibrary* LoadCurlLibrary(std::string* error) {
  static std::once_flag once;
  static Loaded loaded;
  // Threads that call at the same time wait for the one load; a failed load is never tried again.
  std::call_once(once, [] { loaded = Load(); });
  // error is written only on failure and left as it was on success.
  if (!loaded.ok && error) *error = loaded.error;
  return loaded.ok ? &loaded.library : nullptr;
}
