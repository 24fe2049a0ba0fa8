#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace pelmora::server {

// Keeps the write-ahead log within its bound beside any writer. The log can only be cut back once
// it is copied back whole, and writers that follow each other without a pause would keep it from
// ever being whole. So every write transaction of the service's connections passes the gate, and
// when the log is past its bound the checkpointer closes it: new writes wait at it while the ones
// inside end, the log is copied back and cut, and it opens. Reads never pass it: once no write comes
// between, a read that begins finds the log copied back and reads the file alone, so it holds no
// cut back, and the cut waits only for the reads that began before (see Checkpointer). A small read
// is thus never held behind a cut that waits for someone's long read. A transaction waits inside
// only for what the gate never holds back, and only while the gate is open: closing it tells whoever
// waits inside (onClose()), reads among them, who then leave, so the ones the cut waits for end. A
// thread already inside this gate passes it again; being inside another gate lets it through none.
// Safe to use from any thread.
class LogGate final {
 public:
  // Held for the length of a write transaction.
  class Pass final {
   public:
    explicit Pass(LogGate& gate);
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    LogGate& gate_;
  };

  LogGate() = default;
  LogGate(const LogGate&) = delete;
  LogGate& operator=(const LogGate&) = delete;

  // Closes the gate and waits until no write is inside, or `wait` has passed: true when none is.
  // The gate stays closed until open().
  bool closeAndDrain(std::chrono::milliseconds wait);
  void open();
  // Whether the gate is closed for a cut, so that a transaction inside must not wait for anything.
  // Read without the gate's lock: safe to ask while holding another lock.
  bool closed() const { return closed_.load(); }
  // `told` is called whenever the gate closes, under the gate's lock, so that once this returns
  // the previous one is never called again. It must not pass the gate itself.
  void onClose(std::function<void()> told);

  std::size_t inside() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t inside_ = 0;
  std::atomic<bool> closed_ = false;  // written with the lock held
  std::function<void()> onClose_;
};

}  // namespace pelmora::server
