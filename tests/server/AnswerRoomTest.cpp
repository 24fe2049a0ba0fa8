#include "server/http/AnswerRoom.h"

#include "server/api/AnswerMemory.h"
#include "server/api/RecordJson.h"
#include "server/api/Reply.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::testing {
namespace {

using server::AnswerRoom;
using server::NetAddress;
using server::NetworkKey;
using server::Party;
using Taken = AnswerRoom::Taken;

NetworkKey sourceOf(const char* address) { return NetworkKey::of(NetAddress::fromText(address)); }

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Connections stand in as the addresses of these names; a drop closes one, which gives its
// answer back as the loop would.
struct Connections {
  std::map<const void*, AnswerRoom::Answer> open;
  std::vector<std::string> dropped;
  std::map<const void*, std::string> names;
  std::vector<std::string> storage = std::vector<std::string>(16);

  const void* named(const std::string& name) {
    for (auto& [address, known] : names) {
      if (known == name) return address;
    }
    const void* address = &storage[names.size()];
    names[address] = name;
    return address;
  }

  void drop(const void* connection) {
    dropped.push_back(names[connection]);
    open.erase(connection);
  }
};

// Answers made and going out, from one holder each: `name`'s connection.
void sendOut(AnswerRoom& room, Connections& connections, const std::string& name, AnswerRoom::Holder holder,
             std::size_t bytes) {
  const void* connection = connections.named(name);
  AnswerRoom::Answer answer = room.begin(std::move(holder), connection);
  room.made(answer, bytes);
  room.goingOut(answer);
  connections.open[connection] = std::move(answer);
}

AnswerRoom::Timing noWaiting() { return {.makingWait = std::chrono::milliseconds(0)}; }

// A clock that stands still unless the test moves it: no answer stalls by itself.
struct FrozenClock {
  AnswerRoom::Clock::time_point now = AnswerRoom::Clock::time_point() + std::chrono::hours(1);
};
std::function<AnswerRoom::Clock::time_point()> frozen(FrozenClock* clock = nullptr) {
  static FrozenClock still;
  FrozenClock* used = clock ? clock : &still;
  return [used] { return used->now; };
}

std::vector<std::string> dropOverBound(AnswerRoom& room, Connections& connections) {
  while (auto connection = room.nextToDrop()) connections.drop(*connection);
  return connections.dropped;
}

// Past the bound the answers of whoever holds the most go, the oldest of theirs first, however
// long a smaller holder's answer has waited: by source first, and within a source by whose it is.
TEST(AnswerRoomTest, PastTheBoundTheHeaviestHolderLosesItsAnswers) {
  struct Case {
    const char* name;
    AnswerRoom::Holder member;
    AnswerRoom::Holder stranger;
  };
  const Case cases[] = {
      {"two machines", {sourceOf("10.0.0.1"), Party::household(1)}, {sourceOf("10.0.0.2"), Party()}},
      {"one machine", {sourceOf("127.0.0.1"), Party::household(1)}, {sourceOf("127.0.0.1"), Party::household(2)}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Connections connections;
    AnswerRoom room(
        64 * kMiB, noWaiting(), [&](const void* c) { connections.drop(c); }, frozen());
    sendOut(room, connections, "member", test.member, 7 * kMiB);
    for (const char* name : {"stranger 1", "stranger 2", "stranger 3", "stranger 4", "stranger 5"})
      sendOut(room, connections, name, test.stranger, 14 * kMiB);
    EXPECT_EQ(dropOverBound(room, connections), (std::vector<std::string>{"stranger 1"}));
    EXPECT_LE(room.heldBytes(), 64 * kMiB);
    connections.open.clear();  // given back before the room goes
  }
}

// One home holds a /48 and hands out many /56s: what all of them hold is weighed whole. A stranger
// reading from six /56s of one home loses an answer past the bound, not a member of another home
// whose one answer is larger than any one of the stranger's; and the stranger's answer being made
// takes no room from the member's, while the member's takes it from the stranger's.
TEST(AnswerRoomTest, OneHomeNetworkIsWeighedWhole) {
  Connections connections;
  AnswerRoom room(
      64 * kMiB, noWaiting(), [&](const void* c) { connections.drop(c); }, frozen());
  const AnswerRoom::Holder member{sourceOf("2001:db8:aa:100::1").slash56(), Party::household(1)};
  sendOut(room, connections, "member", member, 14 * kMiB);
  std::vector<AnswerRoom::Holder> strangers;
  for (int network = 1; network <= 6; ++network) {
    const std::string address = "2001:db8:bb:" + std::to_string(network) + "00::1";
    strangers.push_back({sourceOf(address.c_str()).slash56(), Party()});
    sendOut(room, connections, "stranger " + std::to_string(network), strangers.back(), 9 * kMiB);
  }
  EXPECT_EQ(dropOverBound(room, connections), (std::vector<std::string>{"stranger 1"}));

  AnswerRoom::Answer members = room.begin(member, connections.named("member 2"));
  AnswerRoom::Answer strangers7 = room.begin(strangers[1], connections.named("stranger 7"));
  EXPECT_EQ(room.take(strangers7, 9 * kMiB, false), Taken::Wait) << "its home holds the most";
  EXPECT_EQ(room.take(members, 9 * kMiB), Taken::Granted);
  EXPECT_EQ(connections.dropped, (std::vector<std::string>{"stranger 1", "stranger 2"}));
  EXPECT_TRUE(connections.open.count(connections.named("member")));
  strangers7.reset();
  members.reset();
  connections.open.clear();
}

// An answer being made takes its room as it grows: from a heavier holder's answers going out, or,
// when its own holder holds the most, from nobody: it is refused (here without waiting).
TEST(AnswerRoomTest, AnAnswerBeingMadeTakesRoomOnlyFromAHeavierHolder) {
  Connections connections;
  AnswerRoom room(
      64 * kMiB, noWaiting(), [&](const void* c) { connections.drop(c); }, frozen());
  const AnswerRoom::Holder member{sourceOf("10.0.0.1"), Party::household(1)}, stranger{sourceOf("10.0.0.2"), Party()};
  for (const char* name : {"stranger 1", "stranger 2", "stranger 3", "stranger 4"})
    sendOut(room, connections, name, stranger, 14 * kMiB);

  AnswerRoom::Answer members = room.begin(member, connections.named("member"));
  EXPECT_EQ(room.take(members, 20 * kMiB), Taken::Granted);
  EXPECT_EQ(connections.dropped, (std::vector<std::string>{"stranger 1"}));

  AnswerRoom::Answer strangers = room.begin(stranger, connections.named("stranger 5"));
  EXPECT_EQ(room.take(strangers, 20 * kMiB), Taken::Refused) << "the stranger holds the most: nobody makes way for it";
  EXPECT_EQ(room.take(strangers, 20 * kMiB, false), Taken::Wait)
      << "one that may not wait here is told to wait elsewhere";
  EXPECT_EQ(connections.dropped.size(), 1u);
  EXPECT_LE(room.heldBytes(), 64 * kMiB);

  members.reset();
  EXPECT_EQ(room.take(strangers, 20 * kMiB), Taken::Granted) << "room given back is taken";
  connections.open.clear();
}

// Past the bound, answers not being read go first, whatever their size: a member's large answer
// that its client reads steadily is kept, and the strangers' stalled ones go, heaviest first.
// Among answers all being read, one home's /64s are one holder: together they are the heaviest.
TEST(AnswerRoomTest, StalledAnswersGoBeforeOnesBeingRead) {
  Connections connections;
  FrozenClock clock;
  AnswerRoom room(
      64 * kMiB, noWaiting(), [&](const void* c) { connections.drop(c); }, frozen(&clock));
  sendOut(room, connections, "member", {sourceOf("203.0.113.5"), Party::household(1)}, 40 * kMiB);
  const char* strangers[] = {"2001:db8:0:1::1", "2001:db8:0:2::1", "2001:db8:0:3::1", "2001:db8:0:4::1",
                             "2001:db8:0:5::1"};
  for (const char* stranger : strangers)
    sendOut(room, connections, stranger, {sourceOf(stranger).slash56(), Party()}, 5 * kMiB);
  clock.now += std::chrono::seconds(2);
  room.read(connections.open[connections.named("member")]);
  EXPECT_EQ(dropOverBound(room, connections), (std::vector<std::string>{"2001:db8:0:1::1"}));
  connections.open.clear();

  Connections reading;
  AnswerRoom still(
      64 * kMiB, noWaiting(), [&](const void* c) { reading.drop(c); }, frozen());
  sendOut(still, reading, "member", {sourceOf("203.0.113.5"), Party::household(1)}, 20 * kMiB);
  for (const char* stranger : {"2001:db8:0:1::1", "2001:db8:0:2::1", "2001:db8:0:3::1", "2001:db8:0:4::1"})
    sendOut(still, reading, stranger, {sourceOf(stranger).slash56(), Party()}, 12 * kMiB);
  EXPECT_EQ(dropOverBound(still, reading), (std::vector<std::string>{"2001:db8:0:1::1"}));
  reading.open.clear();
}

// An answer waiting for room is woken when an answer that may go appears, not at the end of its
// wait: the stranger's answer is made but not yet going out when it starts waiting. Its wait (and
// the look it takes at the stalls) lasts far longer than the test may run, so only the wake-up ends
// it; when none comes, the waiting answer is given back after a long bound, which ends the wait as
// refused, and the test fails. The answer goes out only once the waiter waits: the room's clock
// tells when the waiter looks for an answer to drop, and from then until it waits it holds the
// room's lock, which going out takes.
TEST(AnswerRoomTest, AWaitingAnswerIsWokenWhenAnAnswerMayGo) {
  Connections connections;
  std::mutex dropping;
  std::atomic<bool> watching = false;
  std::promise<void> looked;
  auto still = frozen();
  AnswerRoom room(
      64 * kMiB, {.makingWait = std::chrono::hours(24), .stall = std::chrono::hours(24)},
      [&](const void* c) {
        std::lock_guard lock(dropping);
        connections.drop(c);
      },
      [&] {
        if (watching.exchange(false)) looked.set_value();
        return still();
      });
  const AnswerRoom::Holder stranger{sourceOf("10.0.0.2"), Party()};
  std::vector<AnswerRoom::Answer> making;
  for (const char* name : {"stranger 1", "stranger 2"}) {
    making.push_back(room.begin(stranger, connections.named(name)));
    ASSERT_EQ(room.take(making.back(), 30 * kMiB), Taken::Granted);
  }
  room.made(making[0], 30 * kMiB);
  AnswerRoom::Answer members = room.begin({sourceOf("10.0.0.1"), Party::household(1)}, connections.named("member"));
  std::promise<Taken> taken;
  std::future<Taken> outcome = taken.get_future();
  watching = true;
  std::thread waiter([&] { taken.set_value(room.take(members, 8 * kMiB)); });
  looked.get_future().wait();
  {
    std::lock_guard lock(dropping);
    room.goingOut(making[0]);
    connections.open[connections.named("stranger 1")] = std::move(making[0]);
  }
  if (outcome.wait_for(std::chrono::minutes(5)) != std::future_status::ready) members.reset();
  waiter.join();
  EXPECT_EQ(outcome.get(), Taken::Granted);
  EXPECT_EQ(connections.dropped, (std::vector<std::string>{"stranger 1"}));
  members.reset();
  making.clear();
  connections.open.clear();
}

// An answer being made inside a read waits for room only while its maker may wait there: once it
// may not (the log waits for the read to end), a wake-up tells the waiting answer to Wait, so that
// its maker leaves the read before it waits again. The room's clock tells when the waiter looks
// for an answer to drop; from then until it waits it holds the room's lock, which wake() takes.
TEST(AnswerRoomTest, AWaitingAnswerIsToldToWaitElsewhereOnceItsMakerMayNotWait) {
  std::atomic<bool> watching = false;
  std::promise<void> looked;
  auto still = frozen();
  AnswerRoom room(
      64 * kMiB, {.makingWait = std::chrono::hours(24), .stall = std::chrono::hours(24)}, [](const void*) {},
      [&] {
        if (watching.exchange(false)) looked.set_value();
        return still();
      });
  const AnswerRoom::Holder one{sourceOf("10.0.0.1"), Party()};
  AnswerRoom::Answer first = room.begin(one, nullptr);
  ASSERT_EQ(room.take(first, 60 * kMiB), Taken::Granted);
  AnswerRoom::Answer second = room.begin(one, nullptr);
  std::atomic<bool> mayWait = true;
  const std::function<bool()> maker = [&] { return mayWait.load(); };
  watching = true;
  auto outcome = std::async(std::launch::async, [&] {
    return room.await(second, 8 * kMiB, AnswerRoom::Clock::now() + std::chrono::hours(24), maker);
  });
  looked.get_future().wait();
  mayWait = false;
  room.wake();
  // Room given back ends a wait that was not woken, so that a failure does not hang.
  if (outcome.wait_for(std::chrono::minutes(1)) != std::future_status::ready) first.reset();
  EXPECT_EQ(outcome.get(), Taken::Wait);
  EXPECT_EQ(room.heldBytes(), 60 * kMiB) << "the answer told to wait took nothing";
}

// A list answer counts toward the bound while it is made, its text as it grows: a meter that has
// no room stops the making with a 503.
TEST(AnswerRoomTest, AListCountsWhileItIsMade) {
  struct Meter final : server::AnswerMemory {
    std::size_t taken = 0;
    std::size_t room = 0;
    void take(std::size_t bytes) override {
      if (taken + bytes > room) throw server::Refusal(503, "busy");
      taken += bytes;
    }
  };
  std::vector<server::GroceryRecord> items(5000, server::GroceryRecord{1, std::string(200, 'g'), "1", false});
  Meter roomy;
  roomy.room = 64 * kMiB;
  {
    server::AnswerMemory::Scope scope(roomy);
    server::Reply reply = server::jsonListReply(items);
    EXPECT_GE(roomy.taken, reply.text->size());
  }
  Meter tight;
  tight.room = kMiB / 2;
  server::AnswerMemory::Scope scope(tight);
  EXPECT_THROW(server::jsonListReply(items), server::Refusal);
}

}  // namespace
}  // namespace pelmora::testing
