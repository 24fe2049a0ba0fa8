/*
 * Implements the immediate main-thread executor with two thread-local fields: a step depth and a
 * queue of work deferred during the current step. dispatch() posts when called off the main
 * thread, appends to the step queue inside a step, and otherwise starts a turn. runTurn() raises
 * the depth through TurnScope, runs the work, and then drains the step queue in order. Posted work
 * always re-enters through runTurn(), so a nested pump gets a fresh queue while the outer one
 * waits.
 */
#include "platform/async/MainExecutor.h"

#include "platform/async/ManualMainQueue.h"

#include <atomic>
#include <deque>
#include <thread>
#include <utility>

namespace pelmora {
namespace {

ManualMainQueue& fallbackQueue() {
  static auto* queue = new ManualMainQueue();
  return *queue;
}

std::atomic<MainQueue*> installedQueue{nullptr};
std::atomic<bool> mainThreadInstalled{false};
// A default thread id matches no thread, so isMainThread() is false everywhere until install()
// runs.
std::atomic<std::thread::id> mainThreadId{};

thread_local int stepDepth = 0;
thread_local std::deque<Work> stepQueue;

MainQueue& mainQueue() {
  MainQueue* queue = installedQueue.load();
  return queue ? *queue : fallbackQueue();
}

// Sets the enclosing step's queue aside for one turn and gives it back afterwards. Work the turn
// enqueued but could not run, because a step threw, goes to the main queue one turn each.
class TurnScope {
 public:
  // Saves the outer queue and depth, and raises the depth by one: a turn entered at depth 0 runs
  // at depth 1, and a nested turn entered at depth 1 runs at depth 2.
  TurnScope() : outerQueue_(std::exchange(stepQueue, {})), outerDepth_(std::exchange(stepDepth, stepDepth + 1)) {}
  ~TurnScope() {
    std::deque<Work> left = std::exchange(stepQueue, std::move(outerQueue_));
    stepDepth = outerDepth_;
    // Work is left over only when work() or a queued step threw before the drain finished; each
    // piece becomes a separate posted turn.
    for (auto& work : left) MainExecutor::immediate().post(std::move(work));
  }
  TurnScope(const TurnScope&) = delete;
  TurnScope& operator=(const TurnScope&) = delete;

 private:
  std::deque<Work> outerQueue_;
  int outerDepth_;
};

}  // namespace

MainExecutor& MainExecutor::immediate() {
  static MainExecutor executor;
  return executor;
}

void MainExecutor::install(MainQueue* queue) {
  installedQueue.store(queue);
  mainThreadId.store(std::this_thread::get_id());
  mainThreadInstalled.store(true);
}

bool MainExecutor::isMainThread() { return mainThreadId.load() == std::this_thread::get_id(); }

bool MainExecutor::mayRunMainThreadCode() { return !mainThreadInstalled.load() || isMainThread(); }

int MainExecutor::depth() { return stepDepth; }

void MainExecutor::runTurn(Work& work) {
  assertMainThread();
  TurnScope turn;
  work();
  while (!stepQueue.empty()) {
    Work next = std::move(stepQueue.front());
    stepQueue.pop_front();
    next();
  }
}

void MainExecutor::dispatch(Work work) {
  if (!isMainThread()) {
    post(std::move(work));
    return;
  }
  if (stepDepth > 0) {
    stepQueue.push_back(std::move(work));
    return;
  }
  runTurn(work);
}

void MainExecutor::post(Work work) {
  mainQueue().post([work = std::move(work)]() mutable { runTurn(work); });
}

}  // namespace pelmora
