#include "server/storage/Checkpointer.h"

#include "server/storage/Database.h"

#include <memory>

namespace pelmora::server {

Checkpointer::Checkpointer(std::string path, std::chrono::milliseconds interval)
    : path_(std::move(path)), interval_(interval), thread_([this] { run(); }) {}

Checkpointer::~Checkpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Checkpointer::run() {
  std::unique_ptr<Database> db;
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
    lock.unlock();
    try {
      if (!db) db = std::make_unique<Database>(path_);
      // PASSIVE never waits for readers or writers: what it cannot copy now, it copies later.
      db->execute("PRAGMA wal_checkpoint(PASSIVE)");
    } catch (const DatabaseError&) {
      // The serving connection still checkpoints when it closes; nothing is lost meanwhile.
    }
    lock.lock();
  }
}

}  // namespace pelmora::server
