#include "server/storage/Database.h"
#include "tests/server/ServerHarness.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pelmora::testing {
namespace {

// A read ended half-way by a throw (an answer refused for room, say) leaves its connection fit for
// the next write, after another connection has written meanwhile.
TEST(DatabaseTest, AReadEndedHalfWayLeavesItsConnectionFitToWrite) {
  TempFolder folder;
  const std::string path = (folder.path() / "household.db").string();
  server::Database reader(path);
  reader.requireWritable();
  reader.execute("CREATE TABLE items (n INTEGER)");
  reader.execute("INSERT INTO items VALUES (1), (2), (3)");
  server::Database writer(path);
  EXPECT_THROW(reader.transaction(false,
                                  [&] {
                                    auto& rows = reader.statement("SELECT n FROM items").with();
                                    rows.next();
                                    throw std::runtime_error("stopped half-way");
                                  }),
               std::runtime_error);
  writer.transaction(true, [&] { writer.statement("INSERT INTO items VALUES (4)").with().done(); });
  EXPECT_NO_THROW(reader.transaction(true, [&] { reader.statement("INSERT INTO items VALUES (5)").with().done(); }));
}

}  // namespace
}  // namespace pelmora::testing
