#include "server/http/AnswerRoom.h"

#include "server/api/AnswerMemory.h"
#include "server/api/RecordJson.h"
#include "server/api/Reply.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

using server::AnswerRoom;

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
      {"two machines", {"10.0.0.1", "household 1"}, {"10.0.0.2", "-"}},
      {"one machine", {"127.0.0.0/8", "household 1"}, {"127.0.0.0/8", "household 2"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Connections connections;
    AnswerRoom room(64 * kMiB, std::chrono::milliseconds(0), [&](const void* c) { connections.drop(c); });
    sendOut(room, connections, "member", test.member, 7 * kMiB);
    for (const char* name : {"stranger 1", "stranger 2", "stranger 3", "stranger 4", "stranger 5"})
      sendOut(room, connections, name, test.stranger, 14 * kMiB);
    EXPECT_EQ(dropOverBound(room, connections), (std::vector<std::string>{"stranger 1"}));
    EXPECT_LE(room.heldBytes(), 64 * kMiB);
    connections.open.clear();  // given back before the room goes
  }
}

// An answer being made takes its room as it grows: from a heavier holder's answers going out, or,
// when its own holder holds the most, from nobody: it is refused (here without waiting).
TEST(AnswerRoomTest, AnAnswerBeingMadeTakesRoomOnlyFromAHeavierHolder) {
  Connections connections;
  AnswerRoom room(64 * kMiB, std::chrono::milliseconds(0), [&](const void* c) { connections.drop(c); });
  const AnswerRoom::Holder member{"10.0.0.1", "household 1"}, stranger{"10.0.0.2", "-"};
  for (const char* name : {"stranger 1", "stranger 2", "stranger 3", "stranger 4"})
    sendOut(room, connections, name, stranger, 14 * kMiB);

  AnswerRoom::Answer members = room.begin(member, connections.named("member"));
  EXPECT_TRUE(room.take(members, 20 * kMiB));
  EXPECT_EQ(connections.dropped, (std::vector<std::string>{"stranger 1"}));

  AnswerRoom::Answer strangers = room.begin(stranger, connections.named("stranger 5"));
  EXPECT_FALSE(room.take(strangers, 20 * kMiB)) << "the stranger holds the most: nobody makes way for it";
  EXPECT_EQ(connections.dropped.size(), 1u);
  EXPECT_LE(room.heldBytes(), 64 * kMiB);

  members.reset();
  EXPECT_TRUE(room.take(strangers, 20 * kMiB)) << "room given back is taken";
  connections.open.clear();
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
