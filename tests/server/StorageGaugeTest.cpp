#include "server/storage/StorageGauge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace pelmora::testing {
namespace {

using server::StorageGauge;

constexpr std::int64_t kCeiling = std::int64_t{64} << 20;
constexpr std::int64_t kRow = 4096;

// The file's pages in use, and how often the gauge asked for them.
struct FakeFile {
  std::int64_t pages = 0;
  int pageMeasures = 0;

  std::function<std::int64_t()> pagesInUse() {
    return [this] {
      ++pageMeasures;
      return pages;
    };
  }
};

// Far below the ceiling the writes' own sizes keep the bound and nothing is measured; near it the
// pages are measured at every adding write, and bring the bound down when they hold less.
TEST(StorageGaugeTest, MeasuresThePagesOnlyNearTheCeiling) {
  FakeFile file;
  StorageGauge gauge(kCeiling);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(gauge.hasRoom(kRow, file.pagesInUse(), 0));
  EXPECT_EQ(file.pageMeasures, 1) << "the first write learns where the file starts";
  EXPECT_EQ(gauge.bound(), 100 * kRow);

  gauge.grew(kCeiling - StorageGauge::kNearBytes);   // sign-ins and the like, past the ceiling too
  file.pages = kCeiling - StorageGauge::kNearBytes;  // they took less than they said
  EXPECT_TRUE(gauge.hasRoom(kRow, file.pagesInUse(), 0));
  EXPECT_EQ(file.pageMeasures, 2);
  EXPECT_EQ(gauge.bound(), kCeiling - StorageGauge::kNearBytes + kRow);
}

// Room that shrinking records freed inside pages in use is found by a count and used; the
// records that then grow inside those pages again are counted as they grow, so the data never
// passes the ceiling, whatever the order of shrinking, counting, growing and adding.
TEST(StorageGaugeTest, GrowthInsidePagesAlreadyCountedIsCounted) {
  FakeFile file;
  StorageGauge gauge(kCeiling);
  std::int64_t data = 0;  // what the records hold, the test's own count
  while (gauge.hasRoom(kRow, file.pagesInUse(), 0)) file.pages = data += kRow;
  EXPECT_EQ(data, kCeiling);
  gauge.settled();

  data /= 2;  // every record shrinks in place: no page is freed
  EXPECT_FALSE(gauge.startCount(StorageGauge::kCountIntervalMs - 1)) << "an interval after the first measure";
  auto mark = gauge.startCount(StorageGauge::kCountIntervalMs);
  ASSERT_TRUE(mark);
  gauge.counted(*mark, data);

  for (int round = 0; round < 3; ++round) {
    // Grown back in place (the pages stay as they are), then new records in new pages.
    while (gauge.hasRoom(kRow, file.pagesInUse(), 0)) data += kRow;
    while (gauge.hasRoom(kRow, file.pagesInUse(), 0)) file.pages = data += kRow;
    EXPECT_LE(data, kCeiling) << "round " << round;
    gauge.settled();
    data /= 2;
    mark = gauge.startCount((round + 2) * StorageGauge::kCountIntervalMs);
    ASSERT_TRUE(mark);
    gauge.counted(*mark, data);
  }
}

// A count reads a snapshot while writes go on: what every write stored after the snapshot is
// added to what the count found, and so is what a write not yet ended had stored before it.
TEST(StorageGaugeTest, ACountAddsWhatWasWrittenBesideIt) {
  FakeFile file;
  StorageGauge gauge(kCeiling);
  file.pages = kCeiling;
  EXPECT_FALSE(gauge.hasRoom(kRow, file.pagesInUse(), 0));

  file.pages = kCeiling - 10 * kRow;
  ASSERT_TRUE(gauge.hasRoom(kRow, file.pagesInUse(), 0));  // a write under way, not yet ended
  auto mark = gauge.startCount(StorageGauge::kCountIntervalMs);
  ASSERT_TRUE(mark);
  EXPECT_FALSE(gauge.startCount(2 * StorageGauge::kCountIntervalMs)) << "one count at a time";
  gauge.settled();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(gauge.hasRoom(kRow, file.pagesInUse(), 0));  // writes beside the count
    gauge.settled();
  }
  gauge.counted(*mark, kCeiling / 2);
  EXPECT_EQ(gauge.bound(), kCeiling / 2 + 4 * kRow);
}

// Counts come only near the ceiling, at most once an interval, and only once something was
// written since the last.
TEST(StorageGaugeTest, CountsNearTheCeilingOnceAnIntervalAfterWrites) {
  FakeFile file;
  StorageGauge gauge(kCeiling);
  EXPECT_TRUE(gauge.hasRoom(kRow, file.pagesInUse(), 0));
  EXPECT_FALSE(gauge.startCount(StorageGauge::kCountIntervalMs)) << "far below the ceiling";

  file.pages = kCeiling;
  gauge.grew(kCeiling);
  EXPECT_FALSE(gauge.hasRoom(kRow, file.pagesInUse(), 0));
  constexpr std::int64_t kInterval = StorageGauge::kCountIntervalMs;
  EXPECT_FALSE(gauge.startCount(kInterval - 1)) << "an interval after the first measure";
  auto mark = gauge.startCount(kInterval);
  ASSERT_TRUE(mark);
  gauge.counted(*mark, kCeiling);

  EXPECT_FALSE(gauge.startCount(2 * kInterval)) << "nothing written since";
  gauge.settled();
  EXPECT_FALSE(gauge.startCount(2 * kInterval - 1)) << "counted a moment ago";
  mark = gauge.startCount(2 * kInterval);
  ASSERT_TRUE(mark);
  gauge.countFailed();
  EXPECT_FALSE(gauge.startCount(2 * kInterval + 1)) << "the failed count waits its interval too";
}

TEST(StorageGaugeTest, WithoutACeilingNothingIsMeasured) {
  StorageGauge gauge(0);
  auto never = []() -> std::int64_t { throw std::logic_error("measured"); };
  EXPECT_TRUE(gauge.hasRoom(kCeiling, never, 0));
  EXPECT_FALSE(gauge.startCount(0));
}

}  // namespace
}  // namespace pelmora::testing
