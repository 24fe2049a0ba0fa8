/*
 * Tests the settings-backed key-value store against an INI file in a temporary folder. Each test
 * opens its own QSettings on one path through openSettings, so a second store on that path stands
 * in for a later run of the program. The tests check that text is kept, replaced and removed, that
 * empty text differs from nothing, that each write is visible to another reader at once, and that
 * non-text values and the empty key read or remove as nothing.
 */
#include "desktop/host/UserDefaultsKeyValueStore.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace pelmora::testing {
namespace {

class UserDefaultsKeyValueStoreTest : public ::testing::Test {
 protected:
  // Every call returns a new QSettings on the same file, so two stores share no in-memory cache:
  // only what reached the disk is common to them.
  std::shared_ptr<QSettings> openSettings() const {
    return std::make_shared<QSettings>(folder_.filePath(QStringLiteral("Pelmora.conf")), QSettings::IniFormat);
  }

  QTemporaryDir folder_;
};

TEST_F(UserDefaultsKeyValueStoreTest, KeepsReplacesAndRemovesText) {
  UserDefaultsKeyValueStore store(openSettings());
  EXPECT_EQ(store.get("ribs.session.email"), std::nullopt);
  store.put("ribs.session.email", "ana@example.com");
  store.put("ribs.session.email", "bo@example.com");
  EXPECT_EQ(store.get("ribs.session.email"), "bo@example.com");
  store.put("ribs.session.userId", "");
  EXPECT_EQ(store.get("ribs.session.userId"), "") << "empty text, not nothing";
  store.remove("ribs.session.email");
  EXPECT_EQ(store.get("ribs.session.email"), std::nullopt);
  // Removing a key that was never written has to return quietly; the test passes as long as
  // nothing fails.
  store.remove("never.written");
}

TEST_F(UserDefaultsKeyValueStoreTest, EveryWriteReachesTheDiskAtOnce) {
  UserDefaultsKeyValueStore store(openSettings());
  store.put("ribs.session.email", "ana@example.com");
  store.put("ribs.session.userId", "");
  store.put("text", "a, b = @c \xE2\x88\x92 \"quoted\"");
  // A second reader of the file stands for the next run: the writer is still alive, unsynced.
  UserDefaultsKeyValueStore nextRun(openSettings());
  EXPECT_EQ(nextRun.get("ribs.session.email"), "ana@example.com");
  EXPECT_EQ(nextRun.get("ribs.session.userId"), "");
  EXPECT_EQ(nextRun.get("text"), "a, b = @c \xE2\x88\x92 \"quoted\"");

  store.remove("ribs.session.email");
  // A store built just for this read shows that the removal also reached the file, not only the
  // writer's memory.
  EXPECT_EQ(UserDefaultsKeyValueStore(openSettings()).get("ribs.session.email"), std::nullopt);
}

TEST_F(UserDefaultsKeyValueStoreTest, ValuesThatAreNotTextReadAsNothing) {
  auto settings = openSettings();
  // Written straight through QSettings, a string list and an integer are not text, so get is
  // expected to report both as absent.
  settings->setValue(QStringLiteral("list"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
  settings->setValue(QStringLiteral("number"), 42);
  UserDefaultsKeyValueStore store(settings);
  EXPECT_EQ(store.get("list"), std::nullopt);
  EXPECT_EQ(store.get("number"), std::nullopt);
}

TEST_F(UserDefaultsKeyValueStoreTest, RemovingTheEmptyKeyKeepsEverything) {
  UserDefaultsKeyValueStore store(openSettings());
  store.put("ribs.session.email", "ana@example.com");
  // The empty key must not be taken as the whole file: the entry written before is still there for
  // a fresh reader.
  store.remove("");
  EXPECT_EQ(UserDefaultsKeyValueStore(openSettings()).get("ribs.session.email"), "ana@example.com");
}

}  // namespace
}  // namespace pelmora::testing
