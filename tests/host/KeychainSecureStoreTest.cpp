#include "desktop/host/KeychainSecureStore.h"

#include <libsecret/secret.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pelmora::testing {
namespace {

// These run inside tests/host/with-secret-service.sh, which gives each run its own HOME and, for
// the unlocked and locked cases, its own D-Bus session with a fresh login keyring.

constexpr const char* kService = "org.pelmora.Pelmora.tests";

// How many items of this schema, service and key the whole Secret Service holds, locked or not.
int itemCount(const std::string& service, const std::string& key) {
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
  g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(key.c_str()));
  GError* error = nullptr;
  SecretService* secretService = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (secretService == nullptr) {
    g_clear_error(&error);
    g_hash_table_unref(attributes);
    return -1;
  }
  GList* items = secret_service_search_sync(secretService, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, &error);
  g_clear_error(&error);
  const int count = static_cast<int>(g_list_length(items));
  g_list_free_full(items, g_object_unref);
  g_object_unref(secretService);
  g_hash_table_unref(attributes);
  return count;
}

// True when any file under the test's HOME holds `needle` as plain bytes.
bool homeHoldsInClear(const std::string& needle) {
  const char* home = std::getenv("PELMORA_TEST_HOME");
  if (home == nullptr) {
    return false;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
    if (!entry.is_regular_file()) {
      continue;
    }
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (content.find(needle) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(KeychainSecureStoreTest, KeepsReplacesAndRemovesTextByKey) {
  // As at start: the first call takes over the connection made on another thread.
  KeychainSecureStore::connectEarly();
  KeychainSecureStore store(kService);
  EXPECT_EQ(store.get("ribs.session.accessToken"), std::nullopt) << "never written";

  store.put("ribs.session.accessToken", "first-token");
  EXPECT_EQ(KeychainSecureStore(kService).get("ribs.session.accessToken"), "first-token")
      << "no cache: a new store reads it";

  store.put("ribs.session.accessToken", "second-token");
  EXPECT_EQ(store.get("ribs.session.accessToken"), "second-token");
  EXPECT_EQ(itemCount(kService, "ribs.session.accessToken"), 1) << "the second put replaces in place";

  store.remove("ribs.session.accessToken");
  EXPECT_EQ(store.get("ribs.session.accessToken"), std::nullopt);
  EXPECT_EQ(itemCount(kService, "ribs.session.accessToken"), 0);
  store.remove("ribs.session.accessToken");  // a missing key is harmless
}

// At start the tokens are read on the connecting thread. What it read is handed to the first read
// of each key, and a write or removal of the key before that read wins over it.
TEST(KeychainSecureStoreTest, TheEarlyReadNeverWinsOverALaterWrite) {
  KeychainSecureStore seed(kService);
  seed.put("early.kept", "kept-1");
  seed.put("early.changed", "old");
  seed.put("early.removed", "gone");
  // In a process of its own, where nothing has connected yet, as at start.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        KeychainSecureStore::connectEarly(kService, {"early.kept", "early.changed", "early.removed", "early.none"});
        KeychainSecureStore store(kService);
        store.put("early.changed", "new");
        store.remove("early.removed");
        const bool sound = store.get("early.kept") == "kept-1" && store.get("early.changed") == "new" &&
                           store.get("early.removed") == std::nullopt && store.get("early.none") == std::nullopt &&
                           store.get("early.kept") == "kept-1";
        std::exit(sound ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(seed.get("early.changed"), "new");
  EXPECT_EQ(itemCount(kService, "early.removed"), 0);
}

TEST(KeychainSecureStoreTest, KeepsEmptyAndNonAsciiTextExactly) {
  KeychainSecureStore store(kService);
  store.put("empty", "");
  EXPECT_EQ(store.get("empty"), "") << "empty text is a value, not nothing";
  const std::string text =
      "j\xC3\xB6rn \xE2\x80\x94 \xE2\x88\x92"
      "42";
  store.put("utf8", text);
  EXPECT_EQ(store.get("utf8"), text);
}

TEST(KeychainSecureStoreTest, StoresWithDifferentServicesAndKeysAreApart) {
  KeychainSecureStore first("org.pelmora.First");
  KeychainSecureStore second("org.pelmora.Second");
  first.put("ribs.session.refreshToken", "first-refresh");
  EXPECT_EQ(second.get("ribs.session.refreshToken"), std::nullopt);
  EXPECT_EQ(first.get("ribs.session.accessToken"), std::nullopt);
  second.put("ribs.session.refreshToken", "second-refresh");
  second.remove("ribs.session.refreshToken");
  EXPECT_EQ(first.get("ribs.session.refreshToken"), "first-refresh");
}

TEST(KeychainSecureStoreTest, BytesThatAreNotUtf8ReadAsNothing) {
  // Another writer of the same schema put raw bytes there.
  static const SecretSchema kSameSchema = {
      "org.pelmora.Pelmora",
      SECRET_SCHEMA_NONE,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
  };
  const char bytes[] = {'\xff', '\xfe', 'a'};
  SecretValue* value = secret_value_new(bytes, sizeof bytes, "application/octet-stream");
  GError* error = nullptr;
  const bool stored =
      secret_password_store_binary_sync(&kSameSchema, SECRET_COLLECTION_DEFAULT, "binary", value, nullptr, &error,
                                        "service", kService, "account", "binary", nullptr);
  secret_value_unref(value);
  ASSERT_TRUE(stored) << (error != nullptr ? error->message : "");
  ASSERT_EQ(itemCount(kService, "binary"), 1);
  EXPECT_EQ(KeychainSecureStore(kService).get("binary"), std::nullopt);
}

TEST(KeychainLockedTest, ALockedKeyringKeepsNothingAndGivesNothing) {
  KeychainSecureStore store(kService);
  store.put("ribs.session.accessToken", "kept-before-locking");
  ASSERT_EQ(store.get("ribs.session.accessToken"), "kept-before-locking");

  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &error);
  ASSERT_NE(service, nullptr);
  GList* collections = secret_service_get_collections(service);
  ASSERT_GT(secret_service_lock_sync(service, collections, nullptr, nullptr, &error), 0);
  g_list_free_full(collections, g_object_unref);
  g_object_unref(service);

  EXPECT_EQ(store.get("ribs.session.accessToken"), std::nullopt) << "no prompt, no value";
  store.put("ribs.session.refreshToken", "written-while-locked-7c1d");
  EXPECT_EQ(store.get("ribs.session.refreshToken"), std::nullopt);
  EXPECT_EQ(itemCount(kService, "ribs.session.refreshToken"), 0) << "nothing kept anywhere in the service";
  EXPECT_FALSE(homeHoldsInClear("written-while-locked-7c1d")) << "never a plain-text fallback";
  store.remove("ribs.session.accessToken");
  EXPECT_EQ(itemCount(kService, "ribs.session.accessToken"), 1) << "a locked item stays";
}

TEST(KeychainAbsentTest, WithoutASecretServiceNothingIsKeptAnywhere) {
  // An early connection that found no service leaves each call to try again, and fail closed.
  KeychainSecureStore::connectEarly();
  KeychainSecureStore store(kService);
  store.put("ribs.session.accessToken", "written-without-service-3f9a");
  EXPECT_EQ(store.get("ribs.session.accessToken"), std::nullopt);
  store.remove("ribs.session.accessToken");
  EXPECT_FALSE(homeHoldsInClear("written-without-service-3f9a")) << "never a plain-text fallback";
}

}  // namespace
}  // namespace pelmora::testing
