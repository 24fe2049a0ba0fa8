#pragma once

#include <libsecret/secret.h>

namespace pelmora {

// libsecret, opened by the keyring's first caller (the start's early connection, on a thread of its
// own) rather than by the dynamic linker before main: it and what it pulls in (GIO, GObject, libmount,
// libffi) are a tenth of the program's way to main, which the window's thread can spend elsewhere.
//
// The functions the keyring store calls, each named once: by the prefix of its full name ("secret",
// or "g" for GObject's two) and the rest, which names the table's entry, typed from the header.
#define PELMORA_SECRET_FUNCTIONS(X)    \
  X(secret, service_get_sync)          \
  X(secret, collection_for_alias_sync) \
  X(secret, collection_get_locked)     \
  X(secret, collection_search_sync)    \
  X(secret, item_get_locked)           \
  X(secret, item_get_secret)           \
  X(secret, item_create_sync)          \
  X(secret, item_delete_sync)          \
  X(secret, value_new)                 \
  X(secret, value_get)                 \
  X(secret, value_unref)               \
  X(g, object_ref)                     \
  X(g, object_unref)

struct SecretLibrary {
#define PELMORA_SECRET_ENTRY(prefix, name) decltype(&prefix##_##name) name;
  PELMORA_SECRET_FUNCTIONS(PELMORA_SECRET_ENTRY)
#undef PELMORA_SECRET_ENTRY

  // The library, opened once for the process; a caller that comes while another thread opens it
  // waits for that. Null, once said on the standard error, when it cannot be opened (not installed,
  // or too old): the keyring then answers as if no Secret Service ran.
  static const SecretLibrary* get();
};

}  // namespace pelmora
