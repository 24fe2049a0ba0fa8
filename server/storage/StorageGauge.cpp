#include "server/storage/StorageGauge.h"

#include <algorithm>

namespace pelmora::server {

bool StorageGauge::hasRoom(std::int64_t bytes, const std::function<std::int64_t()>& pagesInUse, std::int64_t nowMs) {
  if (ceilingBytes_ <= 0) return true;
  std::lock_guard lock(mutex_);
  // The pages in use never hold less than the records: near the ceiling they may tell less than
  // the bound, which counts what each write said at its most. The first measure stands for a
  // count: the first count comes an interval after it.
  if (!bound_) {
    bound_ = pagesInUse();
    lastCountMs_ = nowMs;
  } else if (*bound_ + bytes > ceilingBytes_ - kNearBytes) {
    bound_ = std::min(*bound_, pagesInUse());
  }
  if (*bound_ + logBeyond_ + bytes > ceilingBytes_) return false;
  *bound_ += bytes;
  reported_ += bytes;
  return true;
}

void StorageGauge::grew(std::int64_t bytes) {
  if (ceilingBytes_ <= 0) return;
  std::lock_guard lock(mutex_);
  if (bound_) *bound_ += bytes;
  reported_ += bytes;
}

void StorageGauge::logGrew(std::int64_t bytes) {
  if (ceilingBytes_ <= 0) return;
  std::lock_guard lock(mutex_);
  logBeyond_ = std::max<std::int64_t>(bytes, 0);
}

void StorageGauge::settled() {
  if (ceilingBytes_ <= 0) return;
  std::lock_guard lock(mutex_);
  settled_ = reported_;
  ++writes_;
}

std::optional<StorageGauge::Mark> StorageGauge::startCount(std::int64_t nowMs) {
  if (ceilingBytes_ <= 0) return std::nullopt;
  std::lock_guard lock(mutex_);
  if (counting_ || !bound_ || *bound_ < ceilingBytes_ - kNearBytes) return std::nullopt;
  if (lastCountMs_ && (nowMs - *lastCountMs_ < kCountIntervalMs || writes_ == writesAtCount_)) return std::nullopt;
  counting_ = true;
  lastCountMs_ = nowMs;
  writesAtCount_ = writes_;
  // Writes whose transaction has not ended may be missing from the snapshot: theirs count on top.
  return Mark{settled_};
}

// The count is what the pages held at its snapshot, exactly; what writes stored since is added at
// its most. It replaces the bound, which deletes and shrinking edits never lowered.
void StorageGauge::counted(const Mark& mark, std::int64_t recordBytes) {
  std::lock_guard lock(mutex_);
  counting_ = false;
  bound_ = recordBytes + (reported_ - mark.reported);
}

void StorageGauge::countFailed() {
  std::lock_guard lock(mutex_);
  counting_ = false;
}

std::optional<std::int64_t> StorageGauge::bound() const {
  std::lock_guard lock(mutex_);
  return bound_;
}

}  // namespace pelmora::server
