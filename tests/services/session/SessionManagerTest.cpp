/*
 * Tests the session manager against recording stores that write each get, put and remove to one
 * shared journal, so tests can check both contents and the order of access. It covers a manager
 * that reads nothing until restored, restoring from various store contents, moving the older
 * "ribs.session.token" key into the access token slot, write order for set, update and clear,
 * updates guarded by the current refresh token, shared ownership of the stores and an interface
 * that requires the guarded update.
 */
#include "services/session/SessionManager.h"

#include "tests/support/RecordingStores.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace pelmora {
namespace {

using testing::RecordingStores;
using Entries = std::vector<std::string>;
using Contents = std::map<std::string, std::string>;

class SessionManagerTest : public ::testing::Test {
 protected:
  RecordingStores stores;
  // Declared after `stores`, so the stores exist when the manager is built from them.
  SessionManager manager{stores.keyValue, stores.secure};
};

TEST_F(SessionManagerTest, StartsEmptyAndReadsNothingUntilRestored) {
  stores.keyValue->seed("ribs.session.email", "ann@example.test");
  stores.secure->seed("ribs.session.accessToken", "fake-access-1");
  // Seeding leaves no journal entry, so the empty journal shows that building a manager reads
  // neither store.
  SessionManager fresh(stores.keyValue, stores.secure);

  EXPECT_FALSE(fresh.hasSession());
  EXPECT_EQ(fresh.currentSession(), std::nullopt);
  EXPECT_TRUE(stores.journal->entries().empty());
}

TEST_F(SessionManagerTest, RestoresWhatTheStoresHold) {
  struct Case {
    const char* name;
    Contents keyValue;
    Contents secure;
    std::optional<Session> restored;
  };
  // A session needs both an e-mail in the key-value store and an access token, current or older
  // key; a missing user id or refresh token restores as empty text, and empty values still count
  // as present.
  const std::vector<Case> cases = {
      {"everything stored",
       {{"ribs.session.email", "ann@example.test"}, {"ribs.session.userId", "u-1"}},
       {{"ribs.session.accessToken", "fake-access-1"}, {"ribs.session.refreshToken", "fake-refresh-1"}},
       Session("ann@example.test", "fake-access-1", "fake-refresh-1", "u-1")},
      {"no user id and no refresh token",
       {{"ribs.session.email", "ann@example.test"}},
       {{"ribs.session.accessToken", "fake-access-1"}},
       Session("ann@example.test", "fake-access-1", "", "")},
      {"empty texts count as stored",
       {{"ribs.session.email", ""}},
       {{"ribs.session.accessToken", ""}},
       Session("", "", "", "")},
      {"token but no e-mail", {}, {{"ribs.session.accessToken", "fake-access-1"}}, std::nullopt},
      {"e-mail but no token", {{"ribs.session.email", "ann@example.test"}}, {}, std::nullopt},
      {"older key in the key-value store only",
       {{"ribs.session.email", "ann@example.test"}, {"ribs.session.token", "fake-old-kv"}},
       {},
       Session("ann@example.test", "fake-old-kv", "", "")},
      {"older key in both stores: the secure one wins",
       {{"ribs.session.email", "ann@example.test"}, {"ribs.session.token", "fake-old-kv"}},
       {{"ribs.session.token", "fake-old-secure"}},
       Session("ann@example.test", "fake-old-secure", "", "")},
      {"older key migrated without an e-mail", {{"ribs.session.token", "fake-old-kv"}}, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Each case gets its own stores, so the fixture's journal and contents are not shared between
    // cases.
    RecordingStores fresh;
    for (const auto& [key, value] : c.keyValue) fresh.keyValue->seed(key, value);
    for (const auto& [key, value] : c.secure) fresh.secure->seed(key, value);
    SessionManager restoring(fresh.keyValue, fresh.secure);

    restoring.restoreSession();

    EXPECT_EQ(restoring.currentSession(), c.restored) << c.name;
    EXPECT_EQ(restoring.hasSession(), c.restored.has_value()) << c.name;
    // When an older key was seeded, the check is that migration happened, not whether a session
    // resulted.
    const bool hadOlderKey = c.keyValue.count("ribs.session.token") || c.secure.count("ribs.session.token");
    if (hadOlderKey) {
      EXPECT_EQ(fresh.keyValue->peek("ribs.session.token"), std::nullopt) << c.name;
      EXPECT_EQ(fresh.secure->peek("ribs.session.token"), std::nullopt) << c.name;
      // The last case shows that migration runs even with no e-mail: the token moves to the access
      // token key, yet no session results.
      EXPECT_TRUE(fresh.secure->peek("ribs.session.accessToken").has_value()) << c.name;
    } else {
      // Nothing is cleaned up, not even when no session results.
      EXPECT_EQ(fresh.keyValue->contents(), c.keyValue) << c.name;
      EXPECT_EQ(fresh.secure->contents(), c.secure) << c.name;
    }
  }
}

TEST_F(SessionManagerTest, MigratesTheOlderKeyInOrderAndRemovesItFromBothStores) {
  stores.keyValue->seed("ribs.session.email", "ann@example.test");
  stores.keyValue->seed("ribs.session.token", "fake-old-kv");
  stores.secure->seed("ribs.session.token", "fake-old-secure");

  manager.restoreSession();

  // The secure store's older key is found first, so the key-value copy is never read, only
  // removed; the refresh token is read after the migration.
  EXPECT_EQ(stores.journal->entries(), (Entries{
                                           "kv get ribs.session.email",
                                           "kv get ribs.session.userId",
                                           "secure get ribs.session.accessToken",
                                           "secure get ribs.session.token",
                                           "secure put ribs.session.accessToken",
                                           "secure remove ribs.session.token",
                                           "kv remove ribs.session.token",
                                           "secure get ribs.session.refreshToken",
                                       }));
  // The secure value wins, and the older key is gone from both stores while the e-mail stays.
  EXPECT_EQ(stores.secure->contents(), (Contents{{"ribs.session.accessToken", "fake-old-secure"}}));
  EXPECT_EQ(stores.keyValue->contents(), (Contents{{"ribs.session.email", "ann@example.test"}}));
}

TEST_F(SessionManagerTest, LeavesALeftoverOlderKeyAloneWhileACurrentTokenIsStored) {
  stores.keyValue->seed("ribs.session.email", "ann@example.test");
  stores.keyValue->seed("ribs.session.token", "fake-old-kv");
  stores.secure->seed("ribs.session.accessToken", "fake-access-1");

  manager.restoreSession();

  EXPECT_EQ(manager.currentSession()->accessToken, "fake-access-1");
  // A stored access token means the older key is neither read nor removed.
  EXPECT_EQ(stores.keyValue->peek("ribs.session.token"), "fake-old-kv");
  for (const auto& entry : stores.journal->entries()) EXPECT_EQ(entry.find("ribs.session.token"), std::string::npos);

  // Clearing removes the leftover older key that restoring left alone.
  manager.clearSession();
  EXPECT_EQ(stores.keyValue->peek("ribs.session.token"), std::nullopt);
}

TEST_F(SessionManagerTest, SetUpdateAndClearWriteInTheirOrder) {
  manager.setSession(Session("ann@example.test", "fake-access-1", "", "u-1"));
  EXPECT_EQ(stores.journal->entries(), (Entries{
                                           "kv put ribs.session.email",
                                           "kv put ribs.session.userId",
                                           "secure put ribs.session.accessToken",
                                           "secure put ribs.session.refreshToken",
                                       }));
  // An empty refresh token is written as empty text rather than skipped.
  EXPECT_EQ(stores.secure->peek("ribs.session.refreshToken"), "");

  stores.journal->clear();
  manager.updateTokens("fake-access-2", "fake-refresh-2");
  EXPECT_EQ(manager.currentSession(), Session("ann@example.test", "fake-access-2", "fake-refresh-2", "u-1"));
  EXPECT_EQ(stores.journal->entries(),
            (Entries{"secure put ribs.session.accessToken", "secure put ribs.session.refreshToken"}));
  EXPECT_EQ(stores.secure->peek("ribs.session.accessToken"), "fake-access-2");

  stores.journal->clear();
  manager.clearSession();
  EXPECT_FALSE(manager.hasSession());
  EXPECT_EQ(stores.journal->entries(), (Entries{
                                           "kv remove ribs.session.email",
                                           "kv remove ribs.session.userId",
                                           "secure remove ribs.session.accessToken",
                                           "secure remove ribs.session.refreshToken",
                                           "secure remove ribs.session.token",
                                           "kv remove ribs.session.token",
                                       }));
  // After clearing, the stores hold nothing that restores a session.
  manager.restoreSession();
  EXPECT_FALSE(manager.hasSession());
}

TEST_F(SessionManagerTest, TokenUpdatesWithoutASessionOrForAnotherRefreshTokenChangeNothing) {
  manager.updateTokens("fake-access-2", "fake-refresh-2");
  EXPECT_FALSE(manager.hasSession());
  EXPECT_TRUE(stores.journal->entries().empty());

  manager.setSession(Session("ann@example.test", "fake-access-1", "fake-refresh-1", "u-1"));
  // A refresh token that does not match the current one returns false and changes neither memory
  // nor the secure store.
  EXPECT_FALSE(manager.updateTokensIfCurrent("fake-refresh-old", "fake-access-2", "fake-refresh-2"));
  EXPECT_EQ(manager.currentSession()->accessToken, "fake-access-1");
  EXPECT_EQ(stores.secure->peek("ribs.session.accessToken"), "fake-access-1");

  EXPECT_TRUE(manager.updateTokensIfCurrent("fake-refresh-1", "fake-access-2", "fake-refresh-2"));
  EXPECT_EQ(manager.currentSession()->refreshToken, "fake-refresh-2");
  EXPECT_EQ(stores.secure->peek("ribs.session.refreshToken"), "fake-refresh-2");
}

// A renewal may land on the pool after whoever made the manager let go of the stores.
TEST(SessionManagerOwnership, KeepsItsStoresAlive) {
  // The manager outlives the block that made the stores, and the weak pointer tells whether the
  // secure store was kept alive.
  std::shared_ptr<SessionManager> manager;
  std::weak_ptr<testing::RecordingSecureStore> secure;
  {
    RecordingStores stores;
    secure = stores.secure;
    manager = std::make_shared<SessionManager>(stores.keyValue, stores.secure);
    manager->setSession(Session("ann@example.test", "fake-access-1", "fake-refresh-1", "u-1"));
  }
  // The stores' own handles are gone by now, so this write reaches the secure store only because
  // the manager shares ownership of it.
  EXPECT_TRUE(manager->updateTokensIfCurrent("fake-refresh-1", "fake-access-2", "fake-refresh-2"));
  ASSERT_FALSE(secure.expired());
  EXPECT_EQ(secure.lock()->peek("ribs.session.accessToken"), "fake-access-2");
}

// Every manager must check and write in one step: there is no unlocked default to inherit.
class WithoutCompareAndSet : public SessionManagerInterface {
 public:
  bool hasSession() const override { return false; }
  std::optional<Session> currentSession() const override { return std::nullopt; }
  void setSession(const Session&) override {}
  void clearSession() override {}
  void restoreSession() override {}
  void updateTokens(const std::string&, const std::string&) override {}
};
// The build stops if this class, which overrides every method called in this file except
// updateTokensIfCurrent, becomes concrete.
static_assert(std::is_abstract_v<WithoutCompareAndSet>);

}  // namespace
}  // namespace pelmora
