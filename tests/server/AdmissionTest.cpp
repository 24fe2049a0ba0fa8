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
  EXPECT_TRUE(admission.atShare(source(99)));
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

}  // namespace
}  // namespace pelmora::testing
