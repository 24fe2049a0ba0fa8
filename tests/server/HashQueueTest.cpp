#include "server/http/HashQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// Hashes go to sources known to their accounts first, then to the other sources in turn: a flood
// from one source, however long, keeps a known source waiting behind none of it and another source
// behind one of its hashes. One thread, no timing: the order is the schedule.
TEST(HashQueueTest, KnownSourcesFirstThenSourcesInTurn) {
  struct Sent {
    bool known;
    std::string source;
    std::string name;
  };
  struct Case {
    const char* name;
    std::vector<Sent> sent;
    std::vector<std::string> ran;
  };
  std::vector<Case> cases = {
      {"a flood, then a member at a known source",
       {{false, "x", "x1"}, {false, "x", "x2"}, {false, "x", "x3"}, {true, "x", "member"}},
       {"member", "x1", "x2", "x3"}},
      {"a flood, then another source",
       {{false, "x", "x1"}, {false, "x", "x2"}, {false, "x", "x3"}, {false, "y", "y1"}},
       {"x1", "y1", "x2", "x3"}},
      {"known sources take turns too",
       {{true, "a", "a1"}, {true, "a", "a2"}, {true, "b", "b1"}, {false, "c", "c1"}},
       {"a1", "b1", "a2", "c1"}},
  };
  for (const Case& c : cases) {
    server::HashQueue queue;
    std::vector<std::string> ran;
    for (const Sent& sent : c.sent)
      queue.push(sent.known, sent.source, [&ran, name = sent.name] { ran.push_back(name); });
    for (std::size_t i = 0; i < c.sent.size(); ++i) queue.runNext();
    EXPECT_EQ(ran, c.ran) << c.name;
  }
}

}  // namespace
}  // namespace pelmora::testing
