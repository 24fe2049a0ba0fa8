/*
 * Rations measurements of the data file under one lock, counting down unmeasured writes between
 * them.
 */
#include "server/api/StorageGauge.h"

namespace pelmora::server {

bool StorageGauge::hasRoom(const std::function<std::int64_t()>& measure) {
  if (ceilingBytes_ <= 0) return true;
  std::lock_guard lock(mutex_);
  if (unmeasuredLeft_ > 0) {
    --unmeasuredLeft_;
    return true;
  }
  std::int64_t used = measure();
  // Far below: 63 unmeasured writes follow.
  unmeasuredLeft_ = used < ceilingBytes_ - kNearBytes ? kWritesPerMeasure - 1 : 0;
  return used < ceilingBytes_;
}

}  // namespace pelmora::server
