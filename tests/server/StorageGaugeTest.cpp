#include "server/storage/StorageGauge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace pelmora::testing {
namespace {

using server::StorageGauge;

constexpr std::int64_t kCeiling = std::int64_t{64} << 20;

// What the gauge is told, and how often it asked.
struct FakeFile {
  std::int64_t pages = 0;
  std::int64_t records = 0;
  int pageMeasures = 0;
  int counts = 0;

  StorageGauge::Measures measures() {
    return {[this] {
              ++pageMeasures;
              return pages;
            },
            [this] {
              ++counts;
              return records;
            }};
  }
};

// Far below the ceiling the file is measured once a run of adding writes; near it, at every one, so
// the write that finds it reached is refused, and the first after deletes made room goes ahead.
TEST(StorageGaugeTest, MeasuresSeldomFarBelowTheCeilingAndAtEveryWriteNearIt) {
  FakeFile file;
  StorageGauge gauge(kCeiling);
  for (int i = 0; i < 2 * StorageGauge::kWritesPerMeasure; ++i) EXPECT_TRUE(gauge.hasRoom(file.measures(), 0));
  EXPECT_EQ(file.pageMeasures, 2);

  file.pages = kCeiling - StorageGauge::kNearBytes;
  EXPECT_TRUE(gauge.hasRoom(file.measures(), 0));
  EXPECT_TRUE(gauge.hasRoom(file.measures(), 0));
  EXPECT_EQ(file.pageMeasures, 4);
  EXPECT_EQ(file.counts, 0) << "below the ceiling the pages say enough";

  file.pages = file.records = kCeiling;
  EXPECT_FALSE(gauge.hasRoom(file.measures(), 0));
  EXPECT_FALSE(gauge.hasRoom(file.measures(), 0));
  file.pages = kCeiling - 1;
  EXPECT_TRUE(gauge.hasRoom(file.measures(), 0));
  EXPECT_EQ(file.pageMeasures, 7);
}

// Deletes that leave pages partly full free no page: the bytes the pages hold are counted once the
// pages reach the ceiling, and the room found is used. Counts come at most once an interval; until
// the next, every page added since counts as full.
TEST(StorageGaugeTest, CountsWhatThePagesHoldOnceTheyReachTheCeiling) {
  FakeFile file;
  StorageGauge gauge(kCeiling);
  file.pages = file.records = kCeiling;
  EXPECT_FALSE(gauge.hasRoom(file.measures(), 0));
  EXPECT_EQ(file.counts, 1);

  constexpr std::int64_t kFreed = std::int64_t{2} << 20;
  file.records = kCeiling - kFreed;  // records deleted here and there
  EXPECT_FALSE(gauge.hasRoom(file.measures(), StorageGauge::kCountIntervalMs - 1)) << "counted a moment ago";
  EXPECT_TRUE(gauge.hasRoom(file.measures(), StorageGauge::kCountIntervalMs));
  EXPECT_EQ(file.counts, 2);

  file.pages = kCeiling + kFreed - 1;  // new records in new pages
  EXPECT_TRUE(gauge.hasRoom(file.measures(), StorageGauge::kCountIntervalMs + 1));
  file.pages = kCeiling + kFreed;
  EXPECT_FALSE(gauge.hasRoom(file.measures(), StorageGauge::kCountIntervalMs + 2));
  EXPECT_EQ(file.counts, 2);
}

TEST(StorageGaugeTest, WithoutACeilingNothingIsMeasured) {
  StorageGauge gauge(0);
  auto never = []() -> std::int64_t { throw std::logic_error("measured"); };
  EXPECT_TRUE(gauge.hasRoom({never, never}, 0));
}

}  // namespace
}  // namespace pelmora::testing
