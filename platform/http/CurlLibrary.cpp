#include "platform/http/CurlLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace pelmora {
namespace {

// The runtime name of the libcurl the build found (see the CMakeLists).
constexpr const char* kSoname = PELMORA_CURL_SONAME;

template <class Function>
void bind(void* handle, Function*& entry, const char* name) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) throw std::runtime_error(std::string("libcurl lacks ") + name);
  entry = reinterpret_cast<Function*>(symbol);
}

CurlLibrary open() {
  // Never closed: the library stays for the life of the process, as a linked one would.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    throw std::runtime_error(std::string("libcurl could not be loaded: ") + (reason ? reason : kSoname));
  }
  CurlLibrary curl{};
  bind(handle, curl.global_init, "curl_global_init");
  bind(handle, curl.easy_init, "curl_easy_init");
  bind(handle, curl.easy_cleanup, "curl_easy_cleanup");
  bind(handle, curl.easy_setopt, "curl_easy_setopt");
  bind(handle, curl.easy_getinfo, "curl_easy_getinfo");
  bind(handle, curl.slist_append, "curl_slist_append");
  bind(handle, curl.slist_free_all, "curl_slist_free_all");
  bind(handle, curl.multi_init, "curl_multi_init");
  bind(handle, curl.multi_cleanup, "curl_multi_cleanup");
  bind(handle, curl.multi_add_handle, "curl_multi_add_handle");
  bind(handle, curl.multi_remove_handle, "curl_multi_remove_handle");
  bind(handle, curl.multi_perform, "curl_multi_perform");
  bind(handle, curl.multi_poll, "curl_multi_poll");
  bind(handle, curl.multi_wakeup, "curl_multi_wakeup");
  bind(handle, curl.multi_info_read, "curl_multi_info_read");
  if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl could not be initialised");
  return curl;
}

}  // namespace

const CurlLibrary& CurlLibrary::get() {
  static const CurlLibrary library = open();
  return library;
}

}  // namespace pelmora
