/*
 * Tests that LocalDateTime::at turns a millisecond instant into local calendar fields under
 * whatever zone TZ names, that a TZ change between calls is followed, and that now reads the clock
 * it is given. The fixture saves TZ before each test and afterwards restores or unsets it. It then
 * calls tzset, so tests that follow do not inherit a zone set here. Zones are POSIX TZ strings, in
 * which the sign runs opposite to the usual one: "CET-1" is one hour east of UTC and "EST5" five
 * hours west.
 */
#include "platform/time/LocalDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pelmora {
namespace {

constexpr std::int64_t kTuesday2330Utc = 1709681400000;  // 2024-03-05 23:30:00 UTC

// Sets TZ for one test and puts the previous value back afterwards.
class LocalDateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* zone = std::getenv("TZ")) saved_ = zone;
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // Makes the C library reread TZ, so code after the test sees the restored zone rather than the
    // last one a test set.
    tzset();
  }
  // Only sets the variable, without tzset, so the conversion has to notice the new zone by itself,
  // as FollowsAZoneChangeBetweenCalls checks.
  static void useZone(const char* zone) { setenv("TZ", zone, 1); }

 private:
  std::optional<std::string> saved_;
};

struct ZoneCase {
  const char* zone;
  std::int64_t instant;
  LocalDateTime expected;
};

TEST_F(LocalDateTimeTest, ConvertsAnInstantNearMidnightInEachZone) {
  // The last field is the weekday with Sunday as 0: 2024-03-10 is 0 and 1970-01-01 is 4. In the
  // "+0530" case, 23:30 UTC minus 30 minutes and 1 ms is 22:59:59.999, and adding 5:30 gives
  // 04:29:59 on the 6th.
  const ZoneCase cases[] = {
      {"UTC0", kTuesday2330Utc, {2024, 3, 5, 23, 30, 0, 2}},
      {"CET-1", kTuesday2330Utc, {2024, 3, 6, 0, 30, 0, 3}},
      {"EST5", kTuesday2330Utc, {2024, 3, 5, 18, 30, 0, 2}},
      {"<+14>-14", kTuesday2330Utc, {2024, 3, 6, 13, 30, 0, 3}},
      {"<-12>12", kTuesday2330Utc, {2024, 3, 5, 11, 30, 0, 2}},
      {"<+0530>-5:30", kTuesday2330Utc - 30 * 60 * 1000 - 1, {2024, 3, 6, 4, 29, 59, 3}},
      // The spring-forward hour of a zone with daylight saving: 01:59:59 is followed by 03:00:00.
      {"EST5EDT,M3.2.0,M11.1.0", 1710053999000, {2024, 3, 10, 1, 59, 59, 0}},
      {"EST5EDT,M3.2.0,M11.1.0", 1710054000000, {2024, 3, 10, 3, 0, 0, 0}},
      // The millisecond before the epoch belongs to the day before it.
      {"UTC0", -1, {1969, 12, 31, 23, 59, 59, 3}},
  };
  for (const ZoneCase& c : cases) {
    useZone(c.zone);
    EXPECT_EQ(LocalDateTime::at(c.instant), c.expected) << c.zone << " at " << c.instant;
  }
}

TEST_F(LocalDateTimeTest, FollowsAZoneChangeBetweenCalls) {
  useZone("UTC0");
  EXPECT_EQ(LocalDateTime::at(kTuesday2330Utc).day, 5);
  useZone("CET-1");
  EXPECT_EQ(LocalDateTime::at(kTuesday2330Utc).day, 6);
  useZone("UTC0");
  EXPECT_EQ(LocalDateTime::at(kTuesday2330Utc).day, 5);
}

TEST_F(LocalDateTimeTest, NowReadsTheInjectedClock) {
  useZone("CET-1");
  TestClock clock(kTuesday2330Utc);
  EXPECT_EQ(LocalDateTime::now(clock), (LocalDateTime{2024, 3, 6, 0, 30, 0, 3}));
  // One day later, 00:30 on the 7th in CET.
  clock.advanceBy(24 * 60 * 60 * 1000);
  EXPECT_EQ(LocalDateTime::now(clock).day, 7);
  clock.set(0);
  // The epoch is midnight UTC, so it is 01:00 on a Thursday in CET.
  EXPECT_EQ(LocalDateTime::now(clock), (LocalDateTime{1970, 1, 1, 1, 0, 0, 4}));
}

TEST(SystemClockTest, ReadsTheWallClock) {
  const std::int64_t year2024 = 1704067200000;
  EXPECT_GT(SystemClock::shared()->nowMillis(), year2024);
}

}  // namespace
}  // namespace pelmora
