#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

namespace pelmora::server {

// Whether the data file has room for a write that adds data, under a ceiling of bytes in use.
// Measuring the file costs a few pragma queries, so it is measured only as often as the ceiling
// needs: while the last measure is more than `kNearBytes` below the ceiling, at every
// `kWritesPerMeasure`th adding write; nearer, at every one. So a file found at its ceiling refuses
// the next write at once, and deletes make room at once. The slack: past the ceiling, at most
// `kWritesPerMeasure` - 1 adding writes go ahead before the next measure, and only when other
// writes (changes, sign-ins) filled the last `kNearBytes` since the one before. Shared by every
// connection to one file; safe from any thread.
class StorageGauge final {
 public:
  static constexpr int kWritesPerMeasure = 64;
  static constexpr std::int64_t kNearBytes = std::int64_t{4} << 20;

  // Zero or below: no ceiling, and nothing is ever measured.
  explicit StorageGauge(std::int64_t ceilingBytes) : ceilingBytes_(ceilingBytes) {}

  // Whether one more adding write may go ahead. `measure` gives the bytes in use now; it is
  // called only when the last measure is stale or near the ceiling.
  bool hasRoom(const std::function<std::int64_t()>& measure);

 private:
  const std::int64_t ceilingBytes_;
  std::mutex mutex_;
  int unmeasuredLeft_ = 0;  // adding writes that may still go ahead on the last measure
};

}  // namespace pelmora::server
