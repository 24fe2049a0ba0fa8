#include "server/storage/Checkpointer.h"

#include "server/storage/Database.h"
#include "server/storage/LogGate.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace pelmora::server {

namespace {

// How long copying the log back waits for a writer outside the gate and the readers before it
// tries again at the next turn: the writers it holds back meanwhile wait as long.
constexpr std::chrono::milliseconds kEmptyingWait{100};
// How long new writes are held at the gate for the ones inside to end, and then for the reads
// that began before the log was copied back; a read longer than that is let finish and the log is
// cut at a later turn.
constexpr std::chrono::milliseconds kDrainWait{1000};

}  // namespace

Checkpointer::Checkpointer(std::string path, std::chrono::milliseconds interval, std::uintmax_t logLimitBytes,
                           LogGate* gate, std::function<void(std::uintmax_t)> logSize)
    : path_(std::move(path)),
      interval_(interval),
      logLimitBytes_(logLimitBytes),
      gate_(gate),
      logSize_(std::move(logSize)),
      thread_([this] { run(); }) {}

Checkpointer::~Checkpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

std::uintmax_t Checkpointer::logBytes() const {
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path_ + "-wal", error);
  return error ? 0 : size;
}

void Checkpointer::cutBack(Database& db, std::uintmax_t size) {
  struct Reopen {
    LogGate* gate;
    ~Reopen() {
      if (gate) gate->open();
    }
  } reopen{gate_};
  // A write still inside after the wait would meet the cut's locks half-way: the cut waits for the
  // next turn instead, and the writes held back meanwhile go on.
  if (gate_ && !gate_->closeAndDrain(kDrainWait)) {
    reopen.gate->open();
    reopen.gate = nullptr;
    if (logSize_) logSize_(size);
    db.execute("PRAGMA wal_checkpoint(PASSIVE)");
    return;
  }
  // With the writes held at the gate, only reads that began before the log was copied back are
  // waited for, and as long as a write is held: a longer one leaves the log uncut this turn.
  if (gate_) db.busyTimeout(kDrainWait);
  db.execute("PRAGMA wal_checkpoint(TRUNCATE)");
  if (gate_) db.busyTimeout(kEmptyingWait);
  if (logSize_) logSize_(logBytes());
}

void Checkpointer::run() {
  std::unique_ptr<Database> db;
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
    lock.unlock();
    try {
      if (!db) {
        db = std::make_unique<Database>(path_);
        db->busyTimeout(kEmptyingWait);
      }
      // PASSIVE never waits for readers or writers: what it cannot copy now, it copies later.
      // TRUNCATE copies everything, then waits for the readers that still read from the log and
      // leaves it empty, also after a burst of writes has ended. The gate holds new writes back
      // meanwhile, so that writers following each other cannot keep the log from being copied
      // whole; reads that begin once it is read the file alone, so they cannot keep it either.
      const std::uintmax_t size = logBytes();
      if (size > logLimitBytes_) {
        cutBack(*db, size);
      } else {
        if (logSize_) logSize_(size);
        db->execute("PRAGMA wal_checkpoint(PASSIVE)");
      }
    } catch (const DatabaseError&) {
      // The serving connection still checkpoints when it closes; nothing is lost meanwhile.
    }
    lock.lock();
  }
}

}  // namespace pelmora::server
