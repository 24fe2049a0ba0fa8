/*
 * Measures, on a background thread and its own connection, how many bytes the records fill in
 * their pages (dbstat), and reports each count or failure to the gauge. A count runs every poll
 * interval, or sooner after poke(). The destructor sets stopping_ and interrupts a running count,
 * so joining never waits out a long scan.
 */
#include "server/storage/StorageCounter.h"

#include "server/storage/Database.h"

namespace pelmora::server {

StorageCounter::StorageCounter(StorageGauge& gauge, Options options)
    : gauge_(gauge), options_(std::move(options)), thread_([this] { run(); }) {}

StorageCounter::~StorageCounter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (counting_) counting_->interrupt();
  }
  wake_.notify_all();
  thread_.join();
}

void StorageCounter::poke() {
  {
    std::lock_guard lock(mutex_);
    poked_ = true;
  }
  wake_.notify_all();
}

std::int64_t StorageCounter::recordBytes(Database& db) {
  Statement& rows = db.statement("SELECT sum(pgsize - unused) FROM dbstat WHERE aggregate = TRUE").with();
  std::int64_t held = rows.next() ? rows.integer(0) : 0;
  rows.done();
  return held;
}

void StorageCounter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Also returns on timeout, so a count runs each interval even unpoked.
    wake_.wait_for(lock, options_.pollInterval, [this] { return stopping_ || poked_; });
    if (stopping_) return;
    poked_ = false;
    lock.unlock();
    countOnce();
    lock.lock();
  }
}

// The mark comes before the snapshot: every write that ended before it is in what is counted.
void StorageCounter::countOnce() {
  auto mark = gauge_.startCount(options_.nowMs());
  if (!mark) return;
  try {
    if (!db_) db_ = std::make_unique<Database>(options_.path);
    {
      std::lock_guard lock(mutex_);
      // Checked under the same lock that sets counting_, so a stop that came first is not missed
      // by its interrupt.
      if (stopping_) throw DatabaseError(0, "stopping");
      counting_ = db_.get();
    }
    std::int64_t held = db_->transaction(false, [&] {
      // The first read fixes the transaction's snapshot before beforeCount runs.
      Statement& snapshot = db_->statement("SELECT count(*) FROM sqlite_schema").with();
      snapshot.done();
      if (options_.beforeCount) options_.beforeCount();
      return recordBytes(*db_);
    });
    forget();
    gauge_.counted(*mark, held);
  } catch (const DatabaseError&) {
    // Cut short at a stop, or the file could not be read: a later count tries again.
    forget();
    gauge_.countFailed();
  }
}

void StorageCounter::forget() {
  std::lock_guard lock(mutex_);
  counting_ = nullptr;
}

}  // namespace pelmora::server
