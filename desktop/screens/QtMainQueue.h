#pragma once

#include "platform/async/MainQueue.h"

#include <QObject>

#include <memory>

namespace pelmora {

// The core's main queue on the Qt event loop: posted work runs as a queued call on the thread that
// made the queue, one event each, in the order posted. Work still queued when the queue goes away
// is dropped. Make it on the main thread and install it with MainExecutor::install; uninstall it
// before it is destroyed.
class QtMainQueue final : public MainQueue {
 public:
  QtMainQueue();
  ~QtMainQueue() override;
  QtMainQueue(const QtMainQueue&) = delete;
  QtMainQueue& operator=(const QtMainQueue&) = delete;

  // Thread-safe.
  void post(Work work) override;

 private:
  // Lives on the main thread; its queued calls are the posted work.
  std::unique_ptr<QObject> receiver_;
};

}  // namespace pelmora
