#include "server/storage/StorageGauge.h"

#include <algorithm>

namespace pelmora::server {

bool StorageGauge::hasRoom(const Measures& measures, std::int64_t nowMs) {
  if (ceilingBytes_ <= 0) return true;
  if (unmeasuredLeft_ > 0) {
    --unmeasuredLeft_;
    return true;
  }
  std::int64_t pages = measures.pagesInUse();
  std::int64_t used = pages;
  if (lastCount_) used = std::min(pages, lastCount_->records + std::max<std::int64_t>(0, pages - lastCount_->pages));
  if (used >= ceilingBytes_ && (!lastCount_ || nowMs - lastCount_->atMs >= kCountIntervalMs)) {
    lastCount_ = Count{nowMs, pages, measures.recordBytes()};
    used = lastCount_->records;
  }
  unmeasuredLeft_ = used < ceilingBytes_ - kNearBytes ? kWritesPerMeasure - 1 : 0;
  return used < ceilingBytes_;
}

}  // namespace pelmora::server
