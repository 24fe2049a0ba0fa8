#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace pelmora::server {

// Whether the data file has room for a write that adds data, under a ceiling of the bytes its
// records hold. Two measures: the pages in use, a few pragma queries, which never tell less than
// the records hold; and a count of the bytes used in every page, a pass over the whole file, which
// leaves out the room deletes freed inside pages that stay in use. The pages are measured only as
// often as the ceiling needs: while the last measure is more than `kNearBytes` below the ceiling,
// at every `kWritesPerMeasure`th adding write; nearer, at every one. Only when the pages reach the
// ceiling are the bytes counted, at most once per `kCountIntervalMs`; until the next count the
// records are taken to hold what they held at the last one and all the pages added since. So a
// file found at its ceiling refuses the next write at once, and room that deletes free is used
// within that interval. The slack: past the ceiling, at most `kWritesPerMeasure` - 1 adding writes
// go ahead before the next measure, and only when other writes filled the last `kNearBytes` since
// the one before. Used only by the service's one writer, under its write lock.
class StorageGauge final {
 public:
  static constexpr int kWritesPerMeasure = 64;
  static constexpr std::int64_t kNearBytes = std::int64_t{4} << 20;
  static constexpr std::int64_t kCountIntervalMs = 30'000;

  struct Measures {
    std::function<std::int64_t()> pagesInUse;   // the bytes of the file's pages in use
    std::function<std::int64_t()> recordBytes;  // the bytes those pages hold
  };

  // Zero or below: no ceiling, and nothing is ever measured.
  explicit StorageGauge(std::int64_t ceilingBytes) : ceilingBytes_(ceilingBytes) {}

  // Whether one more adding write may go ahead at `nowMs`; the measures are taken only when the
  // last ones are stale or near the ceiling.
  bool hasRoom(const Measures& measures, std::int64_t nowMs);

 private:
  struct Count {
    std::int64_t atMs = 0;
    std::int64_t pages = 0;
    std::int64_t records = 0;
  };

  const std::int64_t ceilingBytes_;
  int unmeasuredLeft_ = 0;  // adding writes that may still go ahead on the last measure
  std::optional<Count> lastCount_;
};

}  // namespace pelmora::server
