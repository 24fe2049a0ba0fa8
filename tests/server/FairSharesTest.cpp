#include "server/http/FairShares.h"
#include "server/api/NetworkKey.h"
#include "server/api/NetAddress.h"
#include "tests/support/Poll.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pelmora::testing {
namespace {

using namespace std::chrono_literals;

// Work that waits until the test opens the gate, noting how many of its key run at once.
class Gate final {
 public:
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void pass() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 120s, [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// The key named `name`: a party of its own for each name.
server::Party key(std::string_view name) { return server::Party::token(name); }

bool waitUntil(const std::function<bool()>& condition) { return testing::Poll(60s).until(condition); }

// A free thread takes the work of the key whose turn it is, round robin between the keys with work
// waiting, not the work that came first: the key with one request waits behind one turn of each
// busy key, however much they have queued. One thread, no timing: the order is the schedule.
TEST(FairSharesTest, FreeThreadsTakeTheKeysInTurn) {
  struct Case {
    const char* name;
    std::size_t perKey;
    std::vector<std::string> submitted;
    std::vector<std::string> ran;
  };
  std::vector<Case> cases = {
      {"one key's backlog before another's one request",
       1,
       {"a1", "a2", "a3", "a4", "b1", "c1"},
       {"a1", "b1", "c1", "a2", "a3", "a4"}},
      {"two busy keys and a late one",
       2,
       {"a1", "a2", "a3", "b1", "b2", "b3", "c1"},
       {"a1", "b1", "c1", "a2", "b2", "a3", "b3"}},
      {"work of one key keeps its order", 3, {"a1", "a2", "a3"}, {"a1", "a2", "a3"}},
  };
  // Twelve fresh households with four requests each, then one more household's one request: it
  // runs after one turn of each, not after all 48.
  Case twelve{"twelve busy keys and a late one", 2, {}, {}};
  for (char key = 'a'; key < 'a' + 12; ++key) {
    for (int i = 1; i <= 4; ++i) twelve.submitted.push_back(std::string(1, key) + std::to_string(i));
  }
  twelve.submitted.push_back("z1");
  for (int i = 1; i <= 4; ++i) {
    for (char key = 'a'; key < 'a' + 12; ++key) twelve.ran.push_back(std::string(1, key) + std::to_string(i));
    if (i == 1) twelve.ran.push_back("z1");
  }
  cases.push_back(twelve);
  for (const Case& c : cases) {
    server::FairShares shares(c.perKey);
    std::vector<std::string> ran;
    for (const std::string& work : c.submitted)
      shares.submit(key(work.substr(0, 1)), [&ran, work] { ran.push_back(work); });
    for (std::size_t i = 0; i < c.submitted.size(); ++i) shares.runNext();
    EXPECT_EQ(ran, c.ran) << c.name;
  }
}

TEST(FairSharesTest, AKeyRunsAtMostItsShareInOrderAndAnotherKeyRunsBesideIt) {
  server::FairShares shares(2);
  Gate gate;
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> running = 0;
  std::atomic<int> mostAtOnce = 0;
  std::atomic<int> done = 0;
  auto work = [&](int i) {
    return [&, i] {
      int now = ++running;
      for (int most = mostAtOnce; now > most && !mostAtOnce.compare_exchange_weak(most, now);) {
      }
      {
        std::lock_guard lock(mutex);
        order.push_back(i);
      }
      gate.pass();
      --running;
      ++done;
    };
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) {
    threads.emplace_back([&, i] { shares.run(key("busy"), work(i)); });
    ASSERT_TRUE(waitUntil([&] { return running == i + 1; }));
  }
  // The key's share is taken: these wait, and the call returns at once.
  for (int i = 2; i < 6; ++i) shares.run(key("busy"), work(i));
  EXPECT_EQ(running.load(), 2);

  bool otherRan = false;
  shares.run(key("other"), [&] { otherRan = true; });
  EXPECT_TRUE(otherRan) << "another key waited behind the busy one";

  gate.open();
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(done.load(), 6) << "queued work runs on the threads that finish";
  EXPECT_EQ(mostAtOnce.load(), 2);
  std::lock_guard lock(mutex);
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(std::vector<int>(order.begin() + 2, order.end()), (std::vector<int>{2, 3, 4, 5}));
}

// Whose turn it is counts what runs: with two pieces of one key running, a key with nothing
// running takes the next free thread, though the busy key was in turn before it.
TEST(FairSharesTest, AKeyWithNothingRunningTakesTheNextFreeThread) {
  server::FairShares shares(3);
  Gate gate;
  std::atomic<int> running = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) {
    threads.emplace_back([&] {
      shares.run(key("busy"), [&] {
        ++running;
        gate.pass();
      });
    });
  }
  ASSERT_TRUE(waitUntil([&] { return running == 2; }));
  std::vector<std::string> ran;
  shares.submit(key("busy"), [&] { ran.push_back("busy"); });
  shares.submit(key("idle"), [&] { ran.push_back("idle"); });
  shares.runNext();
  EXPECT_EQ(ran, (std::vector<std::string>{"idle"}));
  shares.runNext();
  EXPECT_EQ(ran, (std::vector<std::string>{"idle", "busy"}));
  gate.open();
  for (auto& thread : threads) thread.join();
}

// One home hands out many /56s: the requests without a token from all of them take the share of
// two sources together, and another home's request runs beside them.
TEST(FairSharesTest, OneHomeNetworkTakesTheShareOfTwoSources) {
  auto network = [](const char* address) {
    return server::Party::network(server::NetworkKey::of(server::NetAddress::fromText(address)).slash56());
  };
  server::FairShares shares(1);
  Gate gate;
  std::atomic<int> running = 0;
  std::vector<std::thread> threads;
  for (const char* address : {"2001:db8:bb:100::1", "2001:db8:bb:200::1"}) {
    threads.emplace_back([&, address] {
      shares.run(network(address), [&] {
        ++running;
        gate.pass();
      });
    });
  }
  ASSERT_TRUE(waitUntil([&] { return running == 2; }));
  std::atomic<bool> thirdRan = false;
  shares.run(network("2001:db8:bb:300::1"), [&] { thirdRan = true; });
  EXPECT_FALSE(thirdRan) << "a third /56 of the home ran beside its two";
  bool otherHomeRan = false;
  shares.run(network("2001:db8:cc:100::1"), [&] { otherHomeRan = true; });
  EXPECT_TRUE(otherHomeRan);
  gate.open();
  for (auto& thread : threads) thread.join();
  EXPECT_TRUE(thirdRan) << "the waiting request runs on a thread its home gave back";
}

}  // namespace
}  // namespace pelmora::testing
