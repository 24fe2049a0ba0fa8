#include "server/api/StorageGauge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace pelmora::testing {
namespace {

using server::StorageGauge;

// Far below the ceiling the file is measured once a run of adding writes; near it, at every one, so
// the write that finds it reached is refused, and the first after deletes made room goes ahead.
TEST(StorageGaugeTest, MeasuresSeldomFarBelowTheCeilingAndAtEveryWriteNearIt) {
  constexpr std::int64_t kCeiling = std::int64_t{64} << 20;
  std::int64_t used = 0;
  int measures = 0;
  auto measure = [&] {
    ++measures;
    return used;
  };
  StorageGauge gauge(kCeiling);

  for (int i = 0; i < 2 * StorageGauge::kWritesPerMeasure; ++i) EXPECT_TRUE(gauge.hasRoom(measure));
  EXPECT_EQ(measures, 2);

  used = kCeiling - StorageGauge::kNearBytes;
  EXPECT_TRUE(gauge.hasRoom(measure));
  EXPECT_TRUE(gauge.hasRoom(measure));
  EXPECT_EQ(measures, 4);

  used = kCeiling;
  EXPECT_FALSE(gauge.hasRoom(measure));
  EXPECT_FALSE(gauge.hasRoom(measure));
  used = kCeiling - 1;
  EXPECT_TRUE(gauge.hasRoom(measure));
  EXPECT_EQ(measures, 7);
}

TEST(StorageGaugeTest, WithoutACeilingNothingIsMeasured) {
  StorageGauge gauge(0);
  EXPECT_TRUE(gauge.hasRoom([]() -> std::int64_t { throw std::logic_error("measured"); }));
}

}  // namespace
}  // namespace pelmora::testing
