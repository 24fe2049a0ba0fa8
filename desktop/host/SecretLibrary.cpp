#include "desktop/host/SecretLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <optional>

namespace pelmora {
namespace {

// The runtime name of the libsecret the build found (see the CMakeLists).
constexpr const char* kSoname = PELMORA_SECRET_SONAME;

template <class Function>
bool bind(void* handle, Function& entry, const char* name) {
  // A handle's lookup also searches what the library pulls in, where GObject's two live.
  entry = reinterpret_cast<Function>(dlsym(handle, name));
  return entry != nullptr;
}

std::optional<SecretLibrary> open() {
  // Never closed: the library stays for the life of the process, as a linked one would.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    std::fprintf(stderr, "pelmora: the keyring cannot be used: %s\n", reason != nullptr ? reason : kSoname);
    return std::nullopt;
  }
  SecretLibrary s{};
  const bool complete =
      bind(handle, s.service_get_sync, "secret_service_get_sync") &&
      bind(handle, s.collection_for_alias_sync, "secret_collection_for_alias_sync") &&
      bind(handle, s.collection_get_locked, "secret_collection_get_locked") &&
      bind(handle, s.collection_search_sync, "secret_collection_search_sync") &&
      bind(handle, s.item_get_locked, "secret_item_get_locked") &&
      bind(handle, s.item_get_secret, "secret_item_get_secret") &&
      bind(handle, s.item_create_sync, "secret_item_create_sync") &&
      bind(handle, s.item_delete_sync, "secret_item_delete_sync") && bind(handle, s.value_new, "secret_value_new") &&
      bind(handle, s.value_get, "secret_value_get") && bind(handle, s.value_unref, "secret_value_unref") &&
      bind(handle, s.object_ref, "g_object_ref") && bind(handle, s.object_unref, "g_object_unref");
  if (!complete) {
    std::fprintf(stderr, "pelmora: the keyring cannot be used: %s lacks a function\n", kSoname);
    return std::nullopt;
  }
  return s;
}

}  // namespace

const SecretLibrary* SecretLibrary::get() {
  static const std::optional<SecretLibrary> library = open();
  return library ? &*library : nullptr;
}

}  // namespace pelmora
