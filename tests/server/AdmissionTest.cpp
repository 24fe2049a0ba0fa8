#include "server/http/Admission.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace pelmora::testing {
namespace {

using server::Admission;

Admission::Limits smallLimits() {
  Admission::Limits limits;
  limits.connections = 2;
  limits.bodyBytes = 100;
  limits.smallBodyReserve = 20;
  limits.smallBodyBytes = 10;
  return limits;
}

// A grant of one kind fits no slot held for another: what it gives back is decided by its type.
static_assert(!std::is_assignable_v<Admission::BodyGrant&, Admission::ConnectionGrant&&>);
static_assert(!std::is_constructible_v<Admission::ConnectionGrant, Admission::BodyGrant&&>);

// Built without limits of its own, the bounds are the ones the service runs with.
TEST(AdmissionTest, TheDefaultLimitsAreTheShippedOnes) {
  const Admission::Limits limits;
  EXPECT_EQ(limits.bodyBytes, std::size_t{32} << 20);
  EXPECT_EQ(limits.smallBodyReserve, std::size_t{8} << 20);
  EXPECT_EQ(limits.smallBodyBytes, std::size_t{64} << 10);
}

TEST(AdmissionTest, ConnectionsStopAtTheCapAndComeBackWhenAGrantIsDropped) {
  Admission admission(smallLimits());
  auto first = admission.connection();
  auto second = admission.connection();
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(admission.connection()) << "past the cap";

  Admission::ConnectionGrant busy = admission.connectionOverCap();
  EXPECT_EQ(admission.connections(), 3u) << "one told that the service is busy still counts";
  busy.reset();
  first.reset();
  EXPECT_TRUE(admission.connection()) << "a dropped grant gives its place back";
}

TEST(AdmissionTest, LargeBodiesLeaveRoomForSmallOnes) {
  Admission admission(smallLimits());
  auto large = admission.body(50);
  auto larger = admission.body(30);
  ASSERT_TRUE(large && larger);
  EXPECT_FALSE(admission.body(11)) << "large bodies may take the bound less the reserve";
  std::vector<Admission::BodyGrant> small;
  for (int i = 0; i < 2; ++i) {
    auto grant = admission.body(10);
    ASSERT_TRUE(grant) << i;
    small.push_back(std::move(*grant));
  }
  EXPECT_FALSE(admission.body(1)) << "the whole bound is taken";
  EXPECT_EQ(admission.bodyBytes(), 100u);

  // Moving a grant keeps one count; dropping it gives back its bytes once.
  Admission::BodyGrant moved = std::move(*large);
  large.reset();
  EXPECT_EQ(admission.bodyBytes(), 100u);
  moved = Admission::BodyGrant();
  EXPECT_EQ(admission.bodyBytes(), 50u);
  EXPECT_TRUE(admission.body(30));
}

// One home holds at most its share of each pool, whichever of its /64s it uses, while others still
// get in; a body refused is told when room is sure to come: its own share once its bodies' deadlines
// have passed, the whole pool once the first body held ends.
TEST(AdmissionTest, OneNetworkHoldsAtMostItsShare) {
  Admission::Limits limits = smallLimits();
  limits.connections = 10;
  limits.connectionShare = 2;
  limits.bodyShare = 20;
  Admission admission(limits);
  auto source = [](int i) {
    return server::NetworkKey::of(server::NetAddress::fromText("2001:db8:0:" + std::to_string(i) + "::1"));
  };
  const auto member = server::NetworkKey::of(server::NetAddress::fromText("203.0.113.5"));

  std::vector<Admission::ConnectionGrant> connections;
  for (int i = 0; i < 16; ++i) {
    if (auto grant = admission.connection(source(i))) connections.push_back(std::move(*grant));
  }
  EXPECT_EQ(connections.size(), 2u);
  EXPECT_TRUE(admission.crowded(source(99)));
  EXPECT_TRUE(admission.connection(member)) << "a member's connection beside the home's";
  EXPECT_TRUE(admission.connection()) << "the trusted proxy's connections take no share";

  const auto now = Admission::Clock::now();
  std::vector<Admission::BodyGrant> bodies;
  for (int i = 0; i < 16; ++i) {
    if (auto grant = admission.body(10, source(i), now + std::chrono::seconds(3 + i)))
      bodies.push_back(std::move(*grant));
  }
  EXPECT_EQ(bodies.size(), 2u);
  EXPECT_GE(admission.bodyRetryAfter(10, source(50)), std::chrono::seconds(4)) << "its own bodies end by then";
  EXPECT_TRUE(admission.body(10, member, now + std::chrono::seconds(60))) << "a member's body beside the home's";
  connections.clear();
  bodies.clear();
  EXPECT_EQ(admission.bodyBytes(), 0u);
}

// A member's bodies (its token known to the service) take a share of their network apart from
// anonymous ones: a flood without a token fills only its own share, and members' bodies are
// bounded alike.
TEST(AdmissionTest, AMembersBodiesTakeAShareApartFromAnonymousOnes) {
  Admission::Limits limits = smallLimits();
  limits.bodyShare = 20;
  Admission admission(limits);
  const auto home = server::NetworkKey::of(server::NetAddress::fromText("203.0.113.5"));
  const auto member = Admission::Standing::Member;
  const auto until = Admission::Clock::now() + std::chrono::seconds(60);

  std::vector<Admission::BodyGrant> flood;
  while (auto grant = admission.body(10, home, until)) flood.push_back(std::move(*grant));
  EXPECT_EQ(flood.size(), 2u);

  std::vector<Admission::BodyGrant> members;
  while (auto grant = admission.body(10, home, until, member)) members.push_back(std::move(*grant));
  EXPECT_EQ(members.size(), 2u) << "the members' share, beside the flood's";
  // Read against the clock after the answer, so a slow machine's pause between the two cannot fail it.
  const auto retry = admission.bodyRetryAfter(10, home, member);
  EXPECT_GE(retry, std::chrono::ceil<std::chrono::seconds>(until - Admission::Clock::now()))
      << "its own bodies end by then";
  EXPECT_FALSE(admission.body(10, home, until)) << "the members' bodies made no room for anonymous ones";

  flood.clear();
  EXPECT_FALSE(admission.body(10, home, until, member)) << "the anonymous share made none for members";
  members.clear();
  EXPECT_EQ(admission.bodyBytes(), 0u);
  EXPECT_TRUE(admission.body(10, home, until, member));
}

// A newcomer whose network holds its share of the connections makes room only within the
// narrowest of its networks that does: a home spread over many /56s of its /48, with few
// connections in any one, makes room among its own /56s and no one else's.
TEST(AdmissionTest, ANewcomerAtItsShareMakesRoomOnlyWithinItsCrowdedNetwork) {
  Admission::Limits limits = smallLimits();
  limits.connections = 100;
  limits.connectionShare = 2;
  Admission admission(limits);
  auto key = [](const std::string& text) { return server::NetworkKey::of(server::NetAddress::fromText(text)); };
  std::vector<Admission::ConnectionGrant> held;
  // One home on four /56s of its /48, which holds its share (twice a source's); one /64 of
  // another home and one IPv4 address, each at its share.
  for (const char* address : {"2001:db8:1:100::1", "2001:db8:1:200::1", "2001:db8:1:300::1", "2001:db8:1:400::1",
                              "2001:db8:2:100::1", "2001:db8:2:100::2", "198.51.100.7", "198.51.100.7"}) {
    auto grant = admission.connection(key(address));
    ASSERT_TRUE(grant) << address;
    held.push_back(std::move(*grant));
  }

  struct Case {
    const char* newcomer;
    std::optional<server::NetworkKey> crowded;
    std::vector<const char*> makeRoom;
    std::vector<const char*> keptOut;
  };
  const std::vector<Case> cases = {
      {"2001:db8:1:500::1",
       key("2001:db8:1::").slash48(),
       {"2001:db8:1:100::1", "2001:db8:1:400::9"},
       {"2001:db8:2:100::1", "198.51.100.7"}},
      {"2001:db8:2:100::9", key("2001:db8:2:100::"), {"2001:db8:2:100::1"}, {"2001:db8:2:1ff::1", "2001:db8:1:100::1"}},
      {"2001:db8:2:1ff::1", key("2001:db8:2:100::").slash56(), {"2001:db8:2:100::1"}, {"2001:db8:2:200::1"}},
      {"198.51.100.7", key("198.51.100.7"), {"198.51.100.7"}, {"198.51.100.8", "2001:db8:1:100::1"}},
      {"2001:db8:3::1", std::nullopt, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newcomer);
    const std::optional<server::NetworkKey> crowded = admission.crowded(key(c.newcomer));
    ASSERT_EQ(crowded, c.crowded) << (crowded ? crowded->text() : "none");
    for (const char* other : c.makeRoom) EXPECT_TRUE(key(other).within(*crowded)) << other;
    for (const char* other : c.keptOut) EXPECT_FALSE(key(other).within(*crowded)) << other;
  }
}

}  // namespace
}  // namespace pelmora::testing
