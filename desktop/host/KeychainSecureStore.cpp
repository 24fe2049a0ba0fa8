#include "desktop/host/KeychainSecureStore.h"

#include "desktop/host/SecretLibrary.h"

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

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

// The library, once something of it is held: only a connection that opened it makes one.
const SecretLibrary& secret() { return *SecretLibrary::get(); }

struct GObjectUnref {
  void operator()(gpointer object) const { secret().object_unref(object); }
};
template <typename T>
using GOwned = std::unique_ptr<T, GObjectUnref>;

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;

struct ItemList {
  GList* items = nullptr;
  bool failed = false;  // the search itself failed: the service may be gone
  ~ItemList() {
    if (items != nullptr) g_list_free_full(items, secret().object_unref);
  }
};

Attributes attributesFor(const std::string& service, const std::string& key) {
  // The table borrows the strings; callers keep `service` and `key` alive meanwhile.
  GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
  g_hash_table_insert(table, const_cast<char*>("account"), const_cast<char*>(key.c_str()));
  return Attributes(table);
}

SecretService* connect() {
  if (SecretLibrary::get() == nullptr) return nullptr;
  GError* error = nullptr;
  SecretService* service = secret().service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  g_clear_error(&error);
  return service;
}

// The default collection, when the service has one. Looking it up by alias never prompts;
// unlocking or creating one would, so neither is tried. `failed` tells an error (the service may
// have gone away) from a service that simply has no default collection.
GOwned<SecretCollection> lookUpDefault(SecretService* service, bool& failed) {
  GError* error = nullptr;
  GOwned<SecretCollection> collection(
      secret().collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
  failed = error != nullptr;
  g_clear_error(&error);
  return failed ? nullptr : std::move(collection);
}

// The service and its default collection, as one connection.
struct Connection {
  GOwned<SecretService> service;
  GOwned<SecretCollection> collection;

  static Connection open() {
    Connection made;
    made.service.reset(connect());
    if (made.service != nullptr) made.findCollection();
    return made;
  }

  void findCollection() {
    bool failed = false;
    collection = lookUpDefault(service.get(), failed);
    if (failed) service.reset();
  }
};

// What the early connection read: values by service and key (nothing for a key that has none).
using EarlyValues = std::map<std::pair<std::string, std::string>, std::optional<std::string>>;

std::optional<std::string> readValue(SecretCollection* collection, const std::string& service, const std::string& key,
                                     bool& failed);

// The one connection to the Secret Service and its default collection, both looked up once: each
// lookup is a D-Bus round trip, and the start's reads wait for them. A connection that failed is
// not kept, so a service that starts later is still found; a service without a default collection
// is asked again at the next call; an error drops the whole connection, made anew at the next call.
//
// The early connection may also read the start's keys. Each value so read is handed out once, to
// the first read of its key, unless a write or removal of that key came first; every other read
// goes to the service.
class ServiceConnection {
 public:
  static ServiceConnection& shared() {
    static ServiceConnection connection;
    return connection;
  }

  void connectEarly(std::string service, std::vector<std::string> keys) {
    std::lock_guard lock(mutex_);
    if (kept_.service != nullptr || pending_.valid()) return;
    // The thread never takes the lock: the first call holds it while waiting for the thread.
    pending_ = std::async(std::launch::async, [service = std::move(service), keys = std::move(keys)] {
      Early early{Connection::open(), {}};
      SecretCollection* collection = early.connection.collection.get();
      if (collection == nullptr || secret().collection_get_locked(collection)) return early;
      for (const std::string& key : keys) {
        bool failed = false;
        std::optional<std::string> value = readValue(collection, service, key, failed);
        if (failed) return Early{};
        early.values[{service, key}] = std::move(value);
      }
      return early;
    });
  }

  // The value the early connection read for this key, taken out; nothing when it read none.
  std::optional<std::optional<std::string>> takeEarly(const std::string& service, const std::string& key) {
    std::lock_guard lock(mutex_);
    settle();
    auto found = early_.find({service, key});
    if (found == early_.end()) return std::nullopt;
    std::optional<std::string> value = std::move(found->second);
    early_.erase(found);
    return value;
  }

  // A reference of the caller's own to the default collection, or nothing when no service answers
  // or it has no default collection.
  GOwned<SecretCollection> defaultCollection() {
    std::lock_guard lock(mutex_);
    settle();
    if (kept_.service == nullptr) {
      kept_ = Connection::open();
    } else if (kept_.collection == nullptr) {
      kept_.findCollection();
    }
    if (kept_.collection == nullptr) return nullptr;
    return GOwned<SecretCollection>(static_cast<SecretCollection*>(secret().object_ref(kept_.collection.get())));
  }

  void drop() {
    std::lock_guard lock(mutex_);
    settle();
    kept_ = Connection();
  }

 private:
  struct Early {
    Connection connection;
    EarlyValues values;
  };

  // Takes over what the early connection made, once it is done.
  void settle() {
    if (!pending_.valid()) return;
    Early early = pending_.get();
    kept_ = std::move(early.connection);
    early_ = std::move(early.values);
  }

  std::mutex mutex_;
  std::future<Early> pending_;
  Connection kept_;
  EarlyValues early_;
};

// The default collection, only when it exists and is unlocked.
GOwned<SecretCollection> openDefaultCollection() {
  GOwned<SecretCollection> collection = ServiceConnection::shared().defaultCollection();
  if (collection == nullptr || secret().collection_get_locked(collection.get())) {
    return nullptr;
  }
  return collection;
}

// After a call that failed the service may be gone: the next call connects anew.
void dropConnectionOn(GError*& error) {
  if (error == nullptr) return;
  ServiceConnection::shared().drop();
  g_clear_error(&error);
}

// This store's items for the key in the collection, their secrets loaded; no unlocking.
ItemList findItems(SecretCollection* collection, const std::string& service, const std::string& key) {
  Attributes attributes = attributesFor(service, key);
  GError* error = nullptr;
  ItemList found;
  found.items = secret().collection_search_sync(
      collection, schema(), attributes.get(),
      static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr, &error);
  found.failed = error != nullptr;
  g_clear_error(&error);
  return found;
}

// The text of the first unlocked item for the key; nothing when there is none or it is not UTF-8.
std::optional<std::string> readValue(SecretCollection* collection, const std::string& service, const std::string& key,
                                     bool& failed) {
  ItemList found = findItems(collection, service, key);
  failed = found.failed;
  for (GList* node = found.items; node != nullptr; node = node->next) {
    auto* item = static_cast<SecretItem*>(node->data);
    if (secret().item_get_locked(item)) {
      continue;
    }
    SecretValue* value = secret().item_get_secret(item);
    if (value == nullptr) {
      continue;
    }
    gsize length = 0;
    const gchar* bytes = secret().value_get(value, &length);
    std::string text(bytes, length);
    secret().value_unref(value);
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
      return std::nullopt;
    }
    return text;
  }
  return std::nullopt;
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(std::string service) : service_(std::move(service)) {}

void KeychainSecureStore::connectEarly(std::string service, std::vector<std::string> keys) {
  ServiceConnection::shared().connectEarly(std::move(service), std::move(keys));
}

std::optional<std::string> KeychainSecureStore::get(const std::string& key) const {
  if (std::optional<std::optional<std::string>> early = ServiceConnection::shared().takeEarly(service_, key)) {
    return *early;
  }
  GOwned<SecretCollection> collection = openDefaultCollection();
  if (collection == nullptr) {
    return std::nullopt;
  }
  bool failed = false;
  std::optional<std::string> value = readValue(collection.get(), service_, key, failed);
  if (failed) ServiceConnection::shared().drop();
  return value;
}

void KeychainSecureStore::put(const std::string& key, const std::string& value) {
  ServiceConnection::shared().takeEarly(service_, key);
  GOwned<SecretCollection> collection = openDefaultCollection();
  if (collection == nullptr) {
    return;
  }
  Attributes attributes = attributesFor(service_, key);
  SecretValue* secretValue = secret().value_new(value.data(), static_cast<gssize>(value.size()), "text/plain");
  const std::string label = "Pelmora: " + key;
  GError* error = nullptr;
  // REPLACE updates the one item with these attributes in place, or adds it when there is none.
  GOwned<SecretItem> item(secret().item_create_sync(collection.get(), schema(), attributes.get(), label.c_str(),
                                                    secretValue, SECRET_ITEM_CREATE_REPLACE, nullptr, &error));
  secret().value_unref(secretValue);
  dropConnectionOn(error);
}

void KeychainSecureStore::remove(const std::string& key) {
  ServiceConnection::shared().takeEarly(service_, key);
  GOwned<SecretCollection> collection = openDefaultCollection();
  if (collection == nullptr) {
    return;
  }
  ItemList found = findItems(collection.get(), service_, key);
  if (found.failed) ServiceConnection::shared().drop();
  for (GList* node = found.items; node != nullptr; node = node->next) {
    GError* error = nullptr;
    secret().item_delete_sync(static_cast<SecretItem*>(node->data), nullptr, &error);
    g_clear_error(&error);
  }
}

}  // namespace pelmora
