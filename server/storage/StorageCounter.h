#pragma once

#include "server/storage/StorageGauge.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace pelmora::server {

class Database;

// Counts the bytes a data file's pages hold for a gauge, from a thread and a connection of its
// own: a pass over the whole file takes a good part of a second at a gigabyte, and on the writer
// every write would wait for it. The connection reads a snapshot, so the writer goes on beside
// it. A count starts when the gauge says one is due, looked at when poked and once a second.
class StorageCounter final {
 public:
  struct Options {
    std::string path;                        // the data file
    std::function<std::int64_t()> nowMs;     // the gauge's clock
    std::function<void()> beforeCount = {};  // run on the counting thread, its snapshot taken (tests)
    std::chrono::milliseconds pollInterval{1000};
  };

  StorageCounter(StorageGauge& gauge, Options options);
  // Stops the thread, cutting a count short.
  ~StorageCounter();
  StorageCounter(const StorageCounter&) = delete;
  StorageCounter& operator=(const StorageCounter&) = delete;

  // Looks at once whether a count is due.
  void poke();

  // The bytes the pages of `db` hold: the pages in use less the room free inside them.
  static std::int64_t recordBytes(Database& db);

 private:
  void run();
  void countOnce();
  void forget();  // no count runs any more

  StorageGauge& gauge_;
  Options options_;
  std::unique_ptr<Database> db_;  // the counting thread's only
  std::mutex mutex_;
  std::condition_variable wake_;
  bool poked_ = false;
  bool stopping_ = false;
  Database* counting_ = nullptr;  // the connection while a count runs, to cut it short at a stop
  std::thread thread_;            // last: starts once the fields it uses exist
};

}  // namespace pelmora::server
