#pragma once

#include "platform/async/Executor.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace pelmora {

// A fixed set of worker threads taking work in arrival order.
class ThreadPool final : public Executor {
 public:
  explicit ThreadPool(std::size_t threads);
  ~ThreadPool() override;
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void dispatch(Work work) override { post(std::move(work)); }
  void post(Work work) override;
  bool isCurrent() const override;

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Work> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// The process-wide background pool the services share.
ThreadPool& backgroundPool();

}  // namespace pelmora
