#include "platform/async/MainExecutor.h"

#include "platform/async/ManualMainQueue.h"

#include <atomic>
#include <deque>
#include <thread>

namespace pelmora {
namespace {

ManualMainQueue& fallbackQueue() {
  static auto* queue = new ManualMainQueue();
  return *queue;
}

std::atomic<MainQueue*> installedQueue{nullptr};
std::atomic<std::thread::id> mainThreadId{};

thread_local int stepDepth = 0;
thread_local std::deque<Work> stepQueue;

MainQueue& mainQueue() {
  MainQueue* queue = installedQueue.load();
  return queue ? *queue : fallbackQueue();
}

struct DepthGuard {
  DepthGuard() { stepDepth = 1; }
  ~DepthGuard() { stepDepth = 0; }
};

}  // namespace

MainExecutor& MainExecutor::immediate() {
  static MainExecutor executor;
  return executor;
}

void MainExecutor::install(MainQueue* queue) {
  installedQueue.store(queue);
  mainThreadId.store(std::this_thread::get_id());
}

bool MainExecutor::isMainThread() {
  return mainThreadId.load() == std::this_thread::get_id();
}

int MainExecutor::depth() { return stepDepth; }

void MainExecutor::runStep(Work& work) {
  DepthGuard guard;
  work();
  while (!stepQueue.empty()) {
    Work next = std::move(stepQueue.front());
    stepQueue.pop_front();
    next();
  }
}

void MainExecutor::dispatch(Work work) {
  if (!isMainThread()) {
    mainQueue().post([work = std::move(work)]() mutable { immediate().dispatch(std::move(work)); });
    return;
  }
  if (stepDepth > 0) {
    stepQueue.push_back(std::move(work));
    return;
  }
  runStep(work);
}

void MainExecutor::post(Work work) {
  mainQueue().post([work = std::move(work)]() mutable { immediate().dispatch(std::move(work)); });
}

}  // namespace pelmora
