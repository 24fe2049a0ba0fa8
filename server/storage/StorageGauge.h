#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace pelmora::server {

// Whether the data file has room for a write that adds data, under a ceiling of the bytes its
// records and their indexes hold. The gauge keeps a bound that the data never exceeds: every write
// that adds data says how much it stores (see storedEntryBytes), whether it lands in new pages or
// in room inside pages already in use, and is let through only while the bound stays at or below
// the ceiling. Two measures bring the bound down again: the pages in use, a few pragma queries,
// taken at every adding write once the bound is within `kNearBytes` of the ceiling; and a count of
// the bytes used in every page, a pass over the whole file that sees the room deletes freed inside
// pages still in use. Counts run away from the writer (see StorageCounter), at most once per
// `kCountIntervalMs` while the bound is near the ceiling and only after something was written, on
// a snapshot of the file: what was written since that snapshot is added to what it counted.
// Safe to use from any thread; the writer calls hasRoom(), grew() and settled() under its lock.
class StorageGauge final {
 public:
  static constexpr std::int64_t kNearBytes = std::int64_t{4} << 20;
  static constexpr std::int64_t kCountIntervalMs = 30'000;

  // What the data held when a count's snapshot was taken.
  struct Mark {
    std::int64_t reported = 0;
  };

  // Zero or below: no ceiling, and nothing is ever measured.
  explicit StorageGauge(std::int64_t ceilingBytes) : ceilingBytes_(ceilingBytes) {}

  std::int64_t ceilingBytes() const { return ceilingBytes_; }

  // Whether a write that stores `bytes` more may go ahead; when it may, they are counted.
  // `pagesInUse` tells the bytes of the file's pages in use; it is asked only near the ceiling,
  // and by the first write, at `nowMs`, which starts the interval to the first count.
  bool hasRoom(std::int64_t bytes, const std::function<std::int64_t()>& pagesInUse, std::int64_t nowMs);
  // Data stored by a write that goes ahead past the ceiling too (a sign-in, an invitation).
  void grew(std::int64_t bytes);
  // The write-ahead log holds `bytes` past its own bound (0 within it): they count toward the
  // ceiling as data does, until the log is cut back.
  void logGrew(std::int64_t bytes);
  // A write transaction has ended, committed or not: what it stored is in the file for every
  // snapshot taken from now on.
  void settled();

  // A count is due at `nowMs`: the bound is near the ceiling, the last count is an interval old
  // and something was written since. The count starts here; its snapshot must be taken after.
  std::optional<Mark> startCount(std::int64_t nowMs);
  // The bytes the pages held at the snapshot of the count started with `mark`.
  void counted(const Mark& mark, std::int64_t recordBytes);
  // The count started with `mark` did not finish.
  void countFailed();

  // The most the records may hold now; nothing before the first measure.
  std::optional<std::int64_t> bound() const;

 private:
  const std::int64_t ceilingBytes_;
  mutable std::mutex mutex_;
  std::optional<std::int64_t> bound_;
  std::int64_t reported_ = 0;  // every byte writes said they stored
  std::int64_t logBeyond_ = 0;
  std::int64_t settled_ = 0;  // of them, the ones whose transaction has ended
  std::int64_t writes_ = 0;   // transactions ended
  std::int64_t writesAtCount_ = -1;
  std::optional<std::int64_t> lastCountMs_;
  bool counting_ = false;
};

}  // namespace pelmora::server
