#include "tests/server/ServerHarness.h"

#include "server/api/HouseholdStore.h"
#include "server/api/WireIds.h"
#include "tests/support/Poll.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uintmax_t kMiB = 1 << 20;

std::uintmax_t logBytes(const ServerHarness& server) {
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(server.dataFile().string() + "-wal", error);
  return error ? 0 : size;
}

// One member with one grocery item: what every writer here renames and every reader reads.
struct OneItem {
  std::string token;
  std::int64_t household = 0;
  std::int64_t itemRow = 0;
};

OneItem oneItem(ServerHarness& server) {
  Json account = server.api().signUp("robin@example.com");
  OneItem made;
  made.token = account.at("accessToken");
  std::string item =
      server.api().call("POST", "/groceries", made.token, Json{{"name", "Milk"}, {"quantity", "1"}}).json().at("id");
  made.itemRow = *server::parseWireId("g", item);
  made.household = server.routes().read([&](server::HouseholdStore& store) {
    return store.user(*server::parseWireId("u", account.at("userId").get<std::string>()))->householdId;
  });
  return made;
}

// Renaming one grocery item over and over writes a page to the log per rename: the log must be
// copied back and started over while the writes go on, and come back small once they stop, or any
// member could fill the disk that every household shares. Each writer measures the log after every
// commit it makes, so no size the log reached goes unseen, and the writes go on until the log has
// been seen cut back twice while they ran, however fast or slowly the writers and the checkpointer
// run. How large it grew meanwhile depends on how the two were scheduled; only a log that was never
// cut back reaches the size where the test stops waiting. Beside them, readers that follow each
// other without a pause (one is always inside a read) must not keep the log from being cut back.
class ServerWalTest : public ::testing::TestWithParam<int> {};

TEST_P(ServerWalTest, TheLogStaysBoundedUnderSteadyWritesAndShrinksAfterThem) {
  const int readers = GetParam();
  ServerHarness server;
  const auto [token, household, itemRow] = oneItem(server);
  constexpr int kWriters = 4;
  constexpr std::uintmax_t kCutBackAbove = 8 * kMiB;
  constexpr std::uintmax_t kGiveUpAt = 128 * kMiB;
  constexpr int kCutBacksSeen = 2;
  std::atomic<std::uintmax_t> largest = 0;
  std::atomic<bool> aboveCutBack = false;
  std::atomic<int> cutBacks = 0;
  std::atomic<long> renames = 0;
  auto done = [&] { return cutBacks >= kCutBacksSeen || largest > kGiveUpAt; };
  std::atomic<long> reads = 0;
  std::vector<std::thread> readerThreads;
  for (int reader = 0; reader < readers; ++reader) {
    readerThreads.emplace_back([&] {
      while (!done()) {
        server.routes().read([&](server::HouseholdStore& store) {
          for (int i = 0; i < 2000; ++i) store.grocery(household, itemRow);
        });
        ++reads;
      }
    });
  }
  std::vector<std::thread> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    writers.emplace_back([&, writer] {
      for (int i = 0; !done(); ++i) {
        // One commit each, as a rename over HTTP makes, without the HTTP that would make the
        // burst take minutes under the sanitizers.
        server.routes().change([&](server::HouseholdStore& store) {
          auto grocery = store.grocery(household, itemRow);
          grocery->name = "Milk " + std::to_string(writer) + "/" + std::to_string(i);
          store.updateGrocery(household, *grocery);
        });
        ++renames;
        const std::uintmax_t bytes = logBytes(server);
        std::uintmax_t seen = largest;
        while (bytes > seen && !largest.compare_exchange_weak(seen, bytes)) {
        }
        if (bytes > kCutBackAbove) {
          aboveCutBack = true;
        } else if (aboveCutBack.exchange(false)) {
          ++cutBacks;
        }
      }
    });
  }
  for (auto& writer : writers) writer.join();
  for (auto& reader : readerThreads) reader.join();
  EXPECT_GE(cutBacks, kCutBacksSeen) << "the log grew to " << largest / kMiB << " MiB in " << renames
                                     << " renames beside " << reads << " reads";

  testing::Poll(std::chrono::seconds(120)).until([&] { return logBytes(server) <= kCutBackAbove; });
  EXPECT_LE(logBytes(server), kCutBackAbove) << "largest while writing: " << largest / kMiB << " MiB";
  Json list = server.api().call("GET", "/groceries", token).json();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.at(0).at("name").get<std::string>().rfind("Milk ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Readers, ServerWalTest, ::testing::Values(0, 6),
                         [](const auto& info) { return std::to_string(info.param) + "Readers"; });

// A long read that began before a burst of writes keeps the log from being cut back until it ends;
// meanwhile the gate holds writes back at each try, and a household's small read must still go
// through at once, not wait at the gate behind the long one. Once the long read ends, the log is
// cut back all the same.
TEST(ServerWalCutTest, ASmallReadPassesWhileTheCutWaitsForALongRead) {
  ServerHarness server;
  const auto [token, household, itemRow] = oneItem(server);
  constexpr std::uintmax_t kCutBackAbove = 8 * kMiB;
  std::atomic<bool> reading = false;
  std::atomic<bool> endTheLongRead = false;
  std::thread longRead([&] {
    server.routes().read([&](server::HouseholdStore& store) {
      store.grocery(household, itemRow);  // its view of the file is taken here, before the writes
      reading = true;
      testing::Poll(std::chrono::seconds(120)).until([&] { return endTheLongRead.load(); });
    });
  });
  testing::Poll(std::chrono::seconds(30)).until([&] { return reading.load(); });
  for (int i = 0; logBytes(server) <= kCutBackAbove; ++i) {
    server.routes().change([&](server::HouseholdStore& store) {
      auto grocery = store.grocery(household, itemRow);
      grocery->name = "Milk " + std::to_string(i);
      store.updateGrocery(household, *grocery);
    });
  }
  // Every turn of the checkpointer closes the gate for as long as it waits for the long read; a
  // small read made then must find the gate still closed from inside its transaction.
  bool passedWhileClosed = false;
  for (int attempt = 0; attempt < 20 && !passedWhileClosed; ++attempt) {
    testing::Poll(std::chrono::seconds(30)).until([&] { return !server.routes().readsMayWait(); });
    passedWhileClosed = server.routes().read([&](server::HouseholdStore& store) {
      store.grocery(household, itemRow);
      return !server.routes().readsMayWait();
    });
  }
  EXPECT_TRUE(passedWhileClosed) << "a small read waited at the gate while the cut waited for a long read";
  EXPECT_GT(logBytes(server), kCutBackAbove) << "the log was cut back under a read that still needed it";

  endTheLongRead = true;
  longRead.join();
  testing::Poll(std::chrono::seconds(120)).until([&] { return logBytes(server) <= kCutBackAbove; });
  EXPECT_LE(logBytes(server), kCutBackAbove);
  Json list = server.api().call("GET", "/groceries", token).json();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.at(0).at("name").get<std::string>().rfind("Milk ", 0), 0u);
}

}  // namespace
}  // namespace pelmora::testing
