#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace pelmora::server {

class Database;
class LogGate;

// Copies the write-ahead log of a database file back into the file from a thread and a
// connection of its own. Checkpoints sync the disk and may take long on a slow one; run on the
// serving connection, they would stall every request behind the one that triggered them.
// The log stays near `logLimitBytes`: a copy that never blocks anyone cannot catch up with a
// steady writer, and the log would grow until the disk is full, so a log past the limit is
// copied whole and emptied, with writers held back for as long as that takes: new writes are held
// at `gate` (if any) while the ones inside end and the reads that still read from the log end.
// `logSize` hears the log's size at every turn, once it is cut back where it was past the limit: a
// log that could not be cut is what it hears then (for the storage ceiling).
class Checkpointer final {
 public:
  Checkpointer(std::string path, std::chrono::milliseconds interval, std::uintmax_t logLimitBytes,
               LogGate* gate = nullptr, std::function<void(std::uintmax_t)> logSize = {});
  // Stops the thread; the last checkpoint is the closing connection's.
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

 private:
  void run();
  // Copies the log back whole and empties it, with the writes held at the gate.
  void cutBack(Database& db, std::uintmax_t size);
  std::uintmax_t logBytes() const;

  std::string path_;
  std::chrono::milliseconds interval_;
  std::uintmax_t logLimitBytes_;
  LogGate* gate_;
  std::function<void(std::uintmax_t)> logSize_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace pelmora::server
