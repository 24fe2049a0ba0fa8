#include "server/http/SignInQueue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

using server::GuessSource;
using server::NetAddress;
using server::SignInQueue;
using Lane = SignInQueue::Lane;

GuessSource sourceOf(const char* address) { return GuessSource::of(NetAddress::fromText(address)); }

// What ran, in order, with "(gone)" after a sign-in whose client had left. One thread, no timing:
// each runNext() is a hashing thread's turn, so the order is the schedule.
struct Recorder {
  std::vector<std::string> ran;
  SignInQueue::Work work(std::string name) {
    return [this, name](bool clientThere) { ran.push_back(clientThere ? name : name + " (gone)"); };
  }
};

// Known sources first, then the others, and in each lane the sources take turns: a flood from one
// source, however long, keeps a known source waiting behind none of it and another source behind
// one of its hashes.
TEST(SignInQueueTest, KnownSourcesFirstThenSourcesInTurn) {
  struct Sent {
    Lane lane;
    const char* source;
    const char* name;
  };
  struct Case {
    const char* name;
    std::vector<Sent> sent;
    std::vector<std::string> ran;
  };
  const Case cases[] = {
      {"a flood, then a member at a known source",
       {{Lane::Others, "10.0.0.1", "x1"},
        {Lane::Others, "10.0.0.1", "x2"},
        {Lane::Others, "10.0.0.1", "x3"},
        {Lane::Known, "10.0.0.1", "member"}},
       {"member", "x1", "x2", "x3"}},
      {"a flood, then another source",
       {{Lane::Others, "10.0.0.1", "x1"},
        {Lane::Others, "10.0.0.1", "x2"},
        {Lane::Others, "10.0.0.1", "x3"},
        {Lane::Others, "10.0.0.2", "y1"}},
       {"x1", "y1", "x2", "x3"}},
      {"known sources take turns too",
       {{Lane::Known, "10.0.0.1", "a1"},
        {Lane::Known, "10.0.0.1", "a2"},
        {Lane::Known, "10.0.0.2", "b1"},
        {Lane::Others, "10.0.0.3", "c1"}},
       {"a1", "b1", "a2", "c1"}},
      {"one machine over IPv4 and IPv6 takes one turn",
       {{Lane::Others, "127.0.0.1", "v4"},
        {Lane::Others, "::1", "v6"},
        {Lane::Others, "::ffff:127.0.0.1", "mapped"},
        {Lane::Others, "10.0.0.2", "y1"}},
       {"v4", "y1", "v6", "mapped"}},
  };
  for (const Case& c : cases) {
    SignInQueue queue({.perLane = 16, .perSource = 4});
    Recorder recorder;
    for (const Sent& sent : c.sent) ASSERT_TRUE(queue.push(sent.lane, sourceOf(sent.source), recorder.work(sent.name)));
    for (std::size_t i = 0; i < c.sent.size(); ++i) queue.runNext();
    EXPECT_EQ(recorder.ran, c.ran) << c.name;
  }
}

// No source holds more than its share of a lane's places, whatever accounts it signs in to: a
// source at its share is refused while another source still gets a place, in either lane, and a
// place comes back when its turn is taken or its client leaves.
TEST(SignInQueueTest, NoSourceHoldsMoreThanItsShareOfALane) {
  SignInQueue queue({.perLane = 4, .perSource = 2});
  Recorder recorder;
  const GuessSource stranger = sourceOf("198.51.100.7");
  for (Lane lane : {Lane::Known, Lane::Others}) {
    ASSERT_TRUE(queue.push(lane, stranger, recorder.work("s1")));
    ASSERT_TRUE(queue.push(lane, stranger, recorder.work("s2")));
    EXPECT_FALSE(queue.push(lane, stranger, recorder.work("s3"))) << "past the source's share";
  }
  // The stranger's other spellings of its address are the same source.
  EXPECT_FALSE(queue.push(Lane::Others, sourceOf("::ffff:198.51.100.7"), recorder.work("s3")));

  auto member = queue.push(Lane::Known, sourceOf("203.0.113.5"), recorder.work("member"));
  ASSERT_TRUE(member) << "a member's machine finds a place beside the stranger's";
  ASSERT_TRUE(queue.push(Lane::Others, sourceOf("203.0.113.6"), recorder.work("new machine")));
  ASSERT_TRUE(queue.push(Lane::Others, sourceOf("203.0.113.7"), recorder.work("sign-up")));
  EXPECT_FALSE(queue.push(Lane::Others, sourceOf("203.0.113.8"), recorder.work("late"))) << "the lane is full";

  queue.abandon(*member);
  EXPECT_TRUE(queue.push(Lane::Known, sourceOf("203.0.113.5"), recorder.work("member again")))
      << "a gone client's place is free at once";
  queue.runNext();  // the stranger's first known sign-in
  EXPECT_TRUE(queue.push(Lane::Known, stranger, recorder.work("s4"))) << "a taken turn gives its place back";
  EXPECT_FALSE(queue.push(Lane::Known, stranger, recorder.work("s5")));

  for (int i = 0; i < 9; ++i) queue.runNext();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"s1", "member (gone)", "s2", "member again", "s4", "s1",
                                                    "new machine", "sign-up", "s2"}));
}

// A client that left frees its place, but its request waits for its turn: past four times the
// lane's places, live or not, the lane is full until turns are taken.
TEST(SignInQueueTest, AbandonedSignInsAreBoundedToo) {
  SignInQueue queue({.perLane = 2, .perSource = 2});
  Recorder recorder;
  for (int i = 0; i < 8; ++i) {
    auto ticket = queue.push(Lane::Others, sourceOf(("10.0.1." + std::to_string(i)).c_str()), recorder.work("gone"));
    ASSERT_TRUE(ticket) << i;
    queue.abandon(*ticket);
  }
  EXPECT_FALSE(queue.push(Lane::Others, sourceOf("10.0.2.1"), recorder.work("late")));
  EXPECT_TRUE(queue.push(Lane::Known, sourceOf("10.0.2.1"), recorder.work("known"))) << "the other lane is its own";
  queue.runNext();
  queue.runNext();
  EXPECT_TRUE(queue.push(Lane::Others, sourceOf("10.0.2.1"), recorder.work("now")));
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"known", "gone (gone)"}));
}

}  // namespace
}  // namespace pelmora::testing
