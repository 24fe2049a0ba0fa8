#include "desktop/host/KeychainSecureStore.h"

#include <libsecret/secret.h>

#include <future>
#include <memory>
#include <mutex>
#include <utility>

namespace pelmora {

namespace {

const SecretSchema* schema() {
  static const SecretSchema kSchema = {
      "org.pelmora.Pelmora",
      SECRET_SCHEMA_NONE,
      {
          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
  };
  return &kSchema;
}

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GOwned = std::unique_ptr<T, GObjectUnref>;

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;

struct ItemList {
  GList* items = nullptr;
  ~ItemList() { g_list_free_full(items, g_object_unref); }
};

Attributes attributesFor(const std::string& service, const std::string& key) {
  // The table borrows the strings; callers keep `service` and `key` alive meanwhile.
  GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
  g_hash_table_insert(table, const_cast<char*>("account"), const_cast<char*>(key.c_str()));
  return Attributes(table);
}

SecretService* connect() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  g_clear_error(&error);
  return service;
}

// The one connection to the Secret Service. A connection that failed is not kept, so a service
// that starts later is still found; one whose collection lookup fails is dropped and made anew.
class ServiceConnection {
 public:
  static ServiceConnection& shared() {
    static ServiceConnection connection;
    return connection;
  }

  void connectEarly() {
    std::lock_guard lock(mutex_);
    if (kept_ || pending_.valid()) return;
    pending_ = std::async(std::launch::async, &connect);
  }

  // A reference of the caller's own, or nothing when no service answers.
  GOwned<SecretService> service() {
    std::lock_guard lock(mutex_);
    if (pending_.valid()) kept_.reset(pending_.get());
    if (!kept_) kept_.reset(connect());
    if (!kept_) return nullptr;
    return GOwned<SecretService>(static_cast<SecretService*>(g_object_ref(kept_.get())));
  }

  void drop(SecretService* service) {
    std::lock_guard lock(mutex_);
    if (kept_.get() == service) kept_.reset();
  }

 private:
  std::mutex mutex_;
  std::future<SecretService*> pending_;
  GOwned<SecretService> kept_;
};

// The default collection, only when it exists and is unlocked. Looking it up by alias never
// prompts; unlocking or creating one would, so neither is tried.
GOwned<SecretCollection> openDefaultCollection() {
  GOwned<SecretService> service = ServiceConnection::shared().service();
  if (service == nullptr) {
    return nullptr;
  }
  GError* error = nullptr;
  GOwned<SecretCollection> collection(secret_collection_for_alias_sync(service.get(), SECRET_COLLECTION_DEFAULT,
                                                                       SECRET_COLLECTION_NONE, nullptr, &error));
  if (error != nullptr) {
    // The service may have gone away meanwhile; the next call connects anew.
    ServiceConnection::shared().drop(service.get());
    g_clear_error(&error);
  }
  if (collection == nullptr) {
    return nullptr;
  }
  if (secret_collection_get_locked(collection.get())) {
    return nullptr;
  }
  return collection;
}

// This store's items for the key in the collection, their secrets loaded; no unlocking.
ItemList findItems(SecretCollection* collection, const std::string& service, const std::string& key) {
  Attributes attributes = attributesFor(service, key);
  GError* error = nullptr;
  ItemList found;
  found.items = secret_collection_search_sync(
      collection, schema(), attributes.get(),
      static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr, &error);
  g_clear_error(&error);
  return found;
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(std::string service) : service_(std::move(service)) {}

void KeychainSecureStore::connectEarly() { ServiceConnection::shared().connectEarly(); }

std::optional<std::string> KeychainSecureStore::get(const std::string& key) const {
  GOwned<SecretCollection> collection = openDefaultCollection();
  if (collection == nullptr) {
    return std::nullopt;
  }
  ItemList found = findItems(collection.get(), service_, key);
  for (GList* node = found.items; node != nullptr; node = node->next) {
    auto* item = static_cast<SecretItem*>(node->data);
    if (secret_item_get_locked(item)) {
      continue;
    }
    SecretValue* secret = secret_item_get_secret(item);
    if (secret == nullptr) {
      continue;
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(secret, &length);
    std::string value(bytes, length);
    secret_value_unref(secret);
    if (!g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr)) {
      return std::nullopt;
    }
    return value;
  }
  return std::nullopt;
}

void KeychainSecureStore::put(const std::string& key, const std::string& value) {
  GOwned<SecretCollection> collection = openDefaultCollection();
  if (collection == nullptr) {
    return;
  }
  Attributes attributes = attributesFor(service_, key);
  SecretValue* secret = secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain");
  const std::string label = "Pelmora: " + key;
  GError* error = nullptr;
  // REPLACE updates the one item with these attributes in place, or adds it when there is none.
  GOwned<SecretItem> item(secret_item_create_sync(collection.get(), schema(), attributes.get(), label.c_str(), secret,
                                                  SECRET_ITEM_CREATE_REPLACE, nullptr, &error));
  secret_value_unref(secret);
  g_clear_error(&error);
}

void KeychainSecureStore::remove(const std::string& key) {
  GOwned<SecretCollection> collection = openDefaultCollection();
  if (collection == nullptr) {
    return;
  }
  ItemList found = findItems(collection.get(), service_, key);
  for (GList* node = found.items; node != nullptr; node = node->next) {
    GError* error = nullptr;
    secret_item_delete_sync(static_cast<SecretItem*>(node->data), nullptr, &error);
    g_clear_error(&error);
  }
}

}  // namespace pelmora
