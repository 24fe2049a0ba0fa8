#include "server/http/SignInQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

using server::NetAddress;
using server::NetworkKey;
using server::SignInQueue;
using Lane = SignInQueue::Lane;

NetworkKey sourceOf(const char* address) { return NetworkKey::of(NetAddress::fromText(address)); }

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
// place comes back when its turn is taken or its client leaves. A client that leaves takes its
// sign-in out of the queue: its work is handed back to run without a hash, and nothing of it waits.
TEST(SignInQueueTest, NoSourceHoldsMoreThanItsShareOfALane) {
  SignInQueue queue({.perLane = 4, .perSource = 2});
  Recorder recorder;
  const NetworkKey stranger = sourceOf("198.51.100.7");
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

  auto gone = queue.abandon(*member);
  ASSERT_TRUE(gone) << "the work of a gone client is handed back";
  (*gone)(false);
  EXPECT_FALSE(queue.abandon(*member)) << "once";
  EXPECT_TRUE(queue.push(Lane::Known, sourceOf("203.0.113.5"), recorder.work("member again")))
      << "a gone client's place is free at once";
  queue.runNext();  // the stranger's first known sign-in
  EXPECT_TRUE(queue.push(Lane::Known, stranger, recorder.work("s4"))) << "a taken turn gives its place back";
  EXPECT_FALSE(queue.push(Lane::Known, stranger, recorder.work("s5")));

  for (int i = 0; i < 9; ++i) queue.runNext();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"member (gone)", "s1", "member again", "s2", "s4", "s1",
                                                    "new machine", "sign-up", "s2"}));
}

// A client that left holds nothing: however many leave, the lane has room for the next, of the
// same network or another.
TEST(SignInQueueTest, AbandonedSignInsHoldNothing) {
  SignInQueue queue({.perLane = 2, .perSource = 2});
  Recorder recorder;
  for (int i = 0; i < 64; ++i) {
    auto ticket = queue.push(Lane::Others, sourceOf("10.0.1.1"), recorder.work("gone"));
    ASSERT_TRUE(ticket) << i;
    auto work = queue.abandon(*ticket);
    ASSERT_TRUE(work) << i;
    (*work)(false);
  }
  EXPECT_TRUE(queue.push(Lane::Others, sourceOf("10.0.2.1"), recorder.work("now")));
  queue.runNext();
  EXPECT_EQ(recorder.ran.back(), "now");
  EXPECT_EQ(recorder.ran.size(), 65u);
}

// The /64s of one home take the share of one source, and within it they take turns: sixteen of one
// /56 hold the places one source may, a member elsewhere still finds one, and a sign-in from
// another network waits behind at most one of the home's.
TEST(SignInQueueTest, OneNetworkTakesTheShareOfOneAndItsAddressesTakeTurns) {
  SignInQueue queue({.perLane = 16, .perSource = 4});
  Recorder recorder;
  int placed = 0;
  for (int i = 0; i < 16; ++i) {
    const std::string address = "2001:db8:0:" + std::to_string(i + 1) + "::1";
    if (queue.push(Lane::Known, sourceOf(address.c_str()), recorder.work("home " + std::to_string(i)))) ++placed;
  }
  EXPECT_EQ(placed, 4) << "the /56's share";
  EXPECT_FALSE(queue.push(Lane::Known, sourceOf("2001:db8:0:ff::1"), recorder.work("late")));
  ASSERT_TRUE(queue.push(Lane::Known, sourceOf("203.0.113.5"), recorder.work("member")));
  for (int i = 0; i < 5; ++i) queue.runNext();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"home 0", "member", "home 1", "home 2", "home 3"}));

  // A /48 holds the share of two /56s.
  for (const char* address : {"2001:db8:0:100::1", "2001:db8:0:101::1", "2001:db8:0:102::1", "2001:db8:0:200::1",
                              "2001:db8:0:201::1", "2001:db8:0:202::1", "2001:db8:0:203::1", "2001:db8:0:300::1"})
    queue.push(Lane::Known, sourceOf(address), recorder.work(address));
  EXPECT_FALSE(queue.push(Lane::Known, sourceOf("2001:db8:0:400::1"), recorder.work("late")));
  EXPECT_TRUE(queue.push(Lane::Known, sourceOf("2001:db8:1::1"), recorder.work("another /48")));
  // The home's /56s wait in one turn: another home waits behind one of its hashes, not one of each.
  recorder.ran.clear();
  queue.runNext();
  queue.runNext();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"2001:db8:0:100::1", "another /48"}));
}

// A sign-in refused a place is told how long the hashes of the places before it take, at the pace
// they have been made, never less than a second.
TEST(SignInQueueTest, ARefusedSignInIsToldTheWaitOfTheHashesBeforeIt) {
  SignInQueue queue({.perLane = 4, .perSource = 4, .hashers = 2});
  Recorder recorder;
  EXPECT_EQ(queue.retryAfter(Lane::Others), std::chrono::seconds(1));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(queue.push(Lane::Others, sourceOf("10.0.0.1"), recorder.work("x")));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(queue.push(Lane::Known, sourceOf("10.0.0.2"), recorder.work("k")));
  EXPECT_GE(queue.retryAfter(Lane::Others), queue.retryAfter(Lane::Known)) << "the known lane goes first";
  EXPECT_GE(queue.retryAfter(Lane::Others), std::chrono::seconds(4)) << "8 hashes, 2 at a time, a second each";
}

}  // namespace
}  // namespace pelmora::testing
