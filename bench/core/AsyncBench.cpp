#include "platform/async/MainExecutor.h"
#include "platform/async/StateStream.h"
#include "platform/async/SupervisorScope.h"
#include "tests/support/AsyncTestSupport.h"

#include <benchmark/benchmark.h>

namespace pelmora {
namespace {

Task<int> answer() { co_return 42; }

Task<void> launchBody(int* sink) {
  auto value = answer();
  *sink += co_await std::move(value);
}

// A task launched from plain main-thread code runs to its end in place.
void TaskLaunchAndComplete(benchmark::State& state) {
  SupervisorScope scope(MainExecutor::immediate());
  int sink = 0;
  for (auto _ : state) scope.launch(launchBody(&sink));
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(TaskLaunchAndComplete);

// One set() resumes one collector in place.
void StateStreamSetToCollector(benchmark::State& state) {
  SupervisorScope scope(MainExecutor::immediate());
  StateStream<int> stream(0);
  long long seen = 0;
  scope.launch(stream.collect([&seen](int v) { seen += v; }));
  int next = 1;
  for (auto _ : state) stream.set(next++);
  benchmark::DoNotOptimize(seen);
  scope.cancel();
}
BENCHMARK(StateStreamSetToCollector);

}  // namespace
}  // namespace pelmora
