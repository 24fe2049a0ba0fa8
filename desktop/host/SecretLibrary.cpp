#include "desktop/host/SecretLibrary.h"

#include "platform/loader/RuntimeLibrary.h"

namespace pelmora {
namespace {

SecretLibrary open() {
  // The runtime name of the libsecret the build found (see the CMakeLists). GObject's two come
  // from what it pulls in, which a look-up by its handle searches too.
  const RuntimeLibrary library(PELMORA_SECRET_SONAME);
  SecretLibrary s{};
  library.bind(s.service_get_sync, "secret_service_get_sync");
  library.bind(s.collection_for_alias_sync, "secret_collection_for_alias_sync");
  library.bind(s.collection_get_locked, "secret_collection_get_locked");
  library.bind(s.collection_search_sync, "secret_collection_search_sync");
  library.bind(s.item_get_locked, "secret_item_get_locked");
  library.bind(s.item_get_secret, "secret_item_get_secret");
  library.bind(s.item_create_sync, "secret_item_create_sync");
  library.bind(s.item_delete_sync, "secret_item_delete_sync");
  library.bind(s.value_new, "secret_value_new");
  library.bind(s.value_get, "secret_value_get");
  library.bind(s.value_unref, "secret_value_unref");
  library.bind(s.object_ref, "g_object_ref");
  library.bind(s.object_unref, "g_object_unref");
  return s;
}

}  // namespace

const SecretLibrary* SecretLibrary::get() { return openOnce("the keyring cannot be used", open); }

}  // namespace pelmora
