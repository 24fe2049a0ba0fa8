#include "tests/server/ServerHarness.h"

#include "server/storage/Database.h"
#include "server/storage/Schema.h"

#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

TEST(SchemaTest, AFreshFileIsMigratedOnceAndAFileFromANewerProgramIsRefused) {
  TempFolder folder;
  std::string path = (folder.path() / "household.db").string();
  {
    server::Database db(path);
    server::migrate(db);
    server::migrate(db);
    EXPECT_EQ(db.userVersion(), server::currentSchemaVersion());
    db.execute("PRAGMA user_version = 999");
  }
  server::Database db(path);
  EXPECT_THROW(server::migrate(db), server::DatabaseError);
}

TEST(SchemaTest, ForeignKeysAreEnforced) {
  server::Database db(":memory:");
  server::migrate(db);
  EXPECT_THROW(db.statement("INSERT INTO groceries (household_id, name, quantity, checked) VALUES (?1, 'Milk', '', 0)")
                   .with(42)
                   .done(),
               server::DatabaseError);
}

}  // namespace
}  // namespace pelmora::testing
