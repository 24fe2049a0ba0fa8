#include "platform/http/CurlLibrary.h"

#include "platform/loader/RuntimeLibrary.h"

namespace pelmora {
namespace {

CurlLibrary open() {
  // The runtime name of the libcurl the build found (see the CMakeLists).
  const RuntimeLibrary library(PELMORA_CURL_SONAME);
  CurlLibrary curl{};
#define PELMORA_CURL_BIND(name) library.bind(curl.name, "curl_" #name);
  PELMORA_CURL_FUNCTIONS(PELMORA_CURL_BIND)
#undef PELMORA_CURL_BIND
  if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw LibraryMissing("libcurl could not be initialised");
  return curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() { return libraryForLife<open>("the network cannot be used"); }

}  // namespace pelmora
