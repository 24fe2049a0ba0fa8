#pragma once

#include <libsecret/secret.h>

namespace pelmora {

// libsecret, opened by the keyring's first caller (the start's early connection, on a thread of its
// own) rather than by the dynamic linker before main: it and what it pulls in (GIO, GObject, libmount,
// libffi) are a tenth of the program's way to main, which the window's thread can spend elsewhere.
//
// The entries are the functions the keyring store calls, by their names without "secret_" (GObject's
// two by their names without "g_").
struct SecretLibrary {
  decltype(&secret_service_get_sync) service_get_sync;
  decltype(&secret_collection_for_alias_sync) collection_for_alias_sync;
  decltype(&secret_collection_get_locked) collection_get_locked;
  decltype(&secret_collection_search_sync) collection_search_sync;
  decltype(&secret_item_get_locked) item_get_locked;
  decltype(&secret_item_get_secret) item_get_secret;
  decltype(&secret_item_create_sync) item_create_sync;
  decltype(&secret_item_delete_sync) item_delete_sync;
  decltype(&secret_value_new) value_new;
  decltype(&secret_value_get) value_get;
  decltype(&secret_value_unref) value_unref;
  decltype(&g_object_ref) object_ref;
  decltype(&g_object_unref) object_unref;

  // The library, opened once for the process; a caller that comes while another thread opens it
  // waits for that. Null, once said on the standard error, when it cannot be opened (not installed,
  // or too old): the keyring then answers as if no Secret Service ran.
  static const SecretLibrary* get();
};

}  // namespace pelmora
