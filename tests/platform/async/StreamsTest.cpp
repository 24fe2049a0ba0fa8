/*
 * Tests for StateStream, EventStream, Flow operators and combine, all collected on the main
 * executor. StateStream is checked as a conflating holder of one value that drops equal writes.
 * EventStream is checked for its replay slot, its extra buffer, dropping a new event when a
 * collector is full, and emission from other threads that is delivered on main. A parameterized
 * suite shows that a collection which cancels itself takes no item already buffered for it. The
 * Flow tests cover map, onEach, first, catchError and launchIn, and when cancellations and
 * collector failures pass through catchError.
 */
#include "platform/async/Delay.h"
#include "platform/async/EventStream.h"
#include "platform/async/Flow.h"
#include "platform/async/MainExecutor.h"
#include "platform/async/StateStream.h"
#include "platform/async/SupervisorScope.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pelmora {
namespace {

using testing::mainQueue;

TEST(StateStream, NewCollectorGetsTheCurrentValueThenChangesAndEqualWritesAreDropped) {
  SupervisorScope scope(MainExecutor::immediate());
  StateStream<int> state(1);
  std::vector<int> seen;
  // The new collector receives the current value 1 at once, before any set().
  scope.launch(state.collect([&](int v) { seen.push_back(v); }));
  EXPECT_TRUE(state.set(2));   // at depth 0 the collector runs inside set()
  EXPECT_FALSE(state.set(2));  // equal write: dropped
  state.set(3);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

// Inside a running step, set() does not deliver synchronously: 1 and 2 are conflated, so the
// collector sees only 2, and only after the writer's step ends.
TEST(StateStream, WriteInsideAStepReachesCollectorsWhenTheStepEndsConflated) {
  SupervisorScope scope(MainExecutor::immediate());
  StateStream<int> state(0);
  std::vector<int> seen;
  scope.launch(state.collect([&](int v) { seen.push_back(v); }));
  scope.launch([](StateStream<int> state, std::vector<int>* seen) -> Task<void> {
    state.set(1);
    state.set(2);
    seen->push_back(-1);  // marks that the writer's step went on before the collector ran
    co_return;
  }(state, &seen));
  EXPECT_EQ(seen, (std::vector<int>{0, -1, 2}));
}

TEST(StateStream, SetFromAnotherThreadResumesTheCollectorOnMain) {
  SupervisorScope scope(MainExecutor::immediate());
  StateStream<int> state(0);
  std::vector<std::thread::id> threads;
  scope.launch(state.collect([&](int) { threads.push_back(std::this_thread::get_id()); }));
  // The first entry came from the initial value on the test thread; the set() made on the writer
  // thread must resume the collector on the test thread.
  std::thread writer([&] { state.set(5); });
  writer.join();
  // pumpUntil runs the main queue, which is where the writer's change is delivered.
  ASSERT_TRUE(testing::pumpUntil([&] { return threads.size() == 2; }));
  EXPECT_EQ(threads[1], std::this_thread::get_id());
}

TEST(EventStream, DropsTheNewEventWhenACollectorIsFull) {
  struct Case {
    // replay is the replay slot count, extra is the additional buffer, and accepted is the
    // expected tryEmit result per emit; an empty list means only the count of accepted emits is
    // checked.
    std::size_t replay, extra;
    int emitted;
    std::vector<bool> accepted;
  };
  const std::vector<Case> cases = {
      // The collector takes the first event at once, then stalls: the buffer fills behind it.
      {0, 2, 4, {true, true, true, false}},
      {1, 0, 3, {true, true, false}},
      {0, 64, 66, {}},
  };
  for (const auto& c : cases) {
    SupervisorScope scope(MainExecutor::immediate());
    EventStream<int> events(c.replay, c.extra);
    // A collector that takes the first event and then stalls inside a step never runs meanwhile.
    scope.launch(events.collect([](int) -> Task<void> { co_await delay(1'000'000); }));
    std::vector<bool> accepted;
    for (int i = 0; i < c.emitted; ++i) accepted.push_back(events.tryEmit(i));
    if (c.accepted.empty()) {
      EXPECT_EQ(std::count(accepted.begin(), accepted.end(), true), 65) << "replay " << c.replay;
    } else {
      EXPECT_EQ(accepted, c.accepted) << "replay " << c.replay << " extra " << c.extra;
    }
    // Cancels the collector still stalled in its delay before the next case builds a new stream.
    scope.cancel();
  }
}

TEST(EventStream, ReplayGivesLateCollectorsTheLatestEventAndEmitWithoutCollectorsNeverWaits) {
  SupervisorScope scope(MainExecutor::immediate());
  EventStream<std::string> lifecycle(1, 0);
  // With no collector, all 100 emits succeed even though capacity is 1 + 0; the replay slot keeps
  // only the latest event.
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(lifecycle.tryEmit("e" + std::to_string(i)));
  std::vector<std::string> seen;
  scope.launch(lifecycle.collect([&](std::string e) { seen.push_back(e); }));
  EXPECT_EQ(seen, (std::vector<std::string>{"e99"}));
  // Without a replay slot, the 4 extra places do not keep anything for a collector that arrives
  // later.
  EventStream<int> none(0, 4);
  EXPECT_TRUE(none.tryEmit(1));
  std::vector<int> late;
  scope.launch(none.collect([&](int v) { late.push_back(v); }));
  EXPECT_TRUE(late.empty());
}

// A collection whose action cancels it takes no item that was already buffered for it.
struct BufferedCase {
  std::string name;
  // Given two event sources, the flow under test and what one step emits: two items for it.
  std::function<Flow<int>(EventStream<int>, EventStream<int>)> flow;
  std::function<void(EventStream<int>, EventStream<int>)> emitTwo;
};

// Lets gtest print each parameter under its case name.
void PrintTo(const BufferedCase& c, std::ostream* os) { *os << c.name; }

class CancelledCollection : public ::testing::TestWithParam<BufferedCase> {};

TEST_P(CancelledCollection, TakesNoFurtherBufferedItem) {
  const BufferedCase& c = GetParam();
  SupervisorScope scope(MainExecutor::immediate());
  EventStream<int> a(0, 8), b(0, 8);
  std::vector<int> seen;
  // The action captures `collection` by reference; it is assigned when launch returns, before the
  // second task emits anything.
  Job collection;
  collection = scope.launch(c.flow(a, b).collect([&](int v) {
    seen.push_back(v);
    collection.cancel();
  }));
  // Emitted inside one step, so the second item waits in a buffer while the first is handled.
  scope.launch([&c, a, b]() -> Task<void> {
    c.emitTwo(a, b);
    co_return;
  });
  // Exactly one item: the action's cancel must stop the item that was already waiting in the
  // buffer.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(collection.outcome(), JobOutcome::Cancelled);
}

INSTANTIATE_TEST_SUITE_P(Streams, CancelledCollection,
                         ::testing::Values(BufferedCase{"AnEventStream",
                                                        [](EventStream<int> a, EventStream<int>) { return a.flow(); },
                                                        [](EventStream<int> a, EventStream<int>) {
                                                          a.tryEmit(1);
                                                          a.tryEmit(2);
                                                        }},
                                           BufferedCase{"ACombinedFlow",
                                                        [](EventStream<int> a, EventStream<int> b) {
                                                          // a emits 0, then b's 1 gives a first sum of 1; b's
                                                          // 2 is the second item, which stays buffered.
                                                          return combine(a.flow(), b.flow(),
                                                                         [](int x, int y) { return x + y; });
                                                        },
                                                        [](EventStream<int> a, EventStream<int> b) {
                                                          a.tryEmit(0);
                                                          b.tryEmit(1);
                                                          b.tryEmit(2);
                                                        }}),
                         testing::CaseName());

TEST(EventStream, EmitFromManyThreadsDeliversEveryAcceptedEventOnMain) {
  SupervisorScope scope(MainExecutor::immediate());
  // The capacity far exceeds the 1000 emits, so every emit is expected to be accepted.
  EventStream<int> events(0, 100000);
  std::vector<int> seen;
  scope.launch(events.collect([&](int v) { seen.push_back(v); }));
  std::atomic<int> accepted{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // t * 1000 + i keeps each thread's values distinct.
      for (int i = 0; i < 250; ++i) accepted += events.tryEmit(t * 1000 + i) ? 1 : 0;
    });
  }
  for (auto& thread : threads) thread.join();
  // Accepted events reach the collector only when the main queue is pumped.
  ASSERT_TRUE(testing::pumpUntil([&] { return static_cast<int>(seen.size()) == accepted.load(); }));
  EXPECT_EQ(accepted.load(), 1000);
  scope.cancel();
}

TEST(Flow, OperatorsMapOnEachFirstAndCatchThatNeverSeesACancellation) {
  auto numbers = Flow<int>::of({1, 2, 3});
  std::vector<std::string> seen;
  std::vector<int> peeked;
  testing::runMain(numbers.onEach([&](int v) { peeked.push_back(v); })
                       .map([](int v) { return std::to_string(v * 10); })
                       .collect([&](std::string s) { seen.push_back(s); }));
  EXPECT_EQ(seen, (std::vector<std::string>{"10", "20", "30"}));
  EXPECT_EQ(peeked, (std::vector<int>{1, 2, 3}));
  // first() takes the mapped first element, 1 + 1 = 2; on an empty flow it throws EmptyFlowError.
  EXPECT_EQ(testing::runMain(numbers.map([](int v) { return v + 1; }).first()), 2);
  EXPECT_THROW(testing::runMain(Flow<int>::of({}).first()), EmptyFlowError);

  std::string caught;
  // A flow built from a producer coroutine: it emits 1, then fails.
  auto failing = Flow<int>([](std::function<Task<void>(int)> emit) -> Task<void> {
    co_await emit(1);
    throw std::runtime_error("bad");
  });
  std::vector<int> before;
  testing::runMain(failing
                       .catchError([&](std::exception_ptr e) {
                         try {
                           // The handler receives an exception_ptr, so it rethrows to read the
                           // message.
                           std::rethrow_exception(e);
                         } catch (const std::exception& ex) {
                           caught = ex.what();
                         }
                       })
                       .collect([&](int v) { before.push_back(v); }));
  EXPECT_EQ(caught, "bad");
  // The item emitted before the failure still reached the collector.
  EXPECT_EQ(before, (std::vector<int>{1}));

  // A cancelled collection passes through catchError untouched.
  testing::VirtualTime time;
  SupervisorScope scope(MainExecutor::immediate());
  bool handlerCalled = false;
  auto slow = Flow<int>::fromTask([]() -> Task<int> {
    co_await delay(100);
    co_return 1;
  });
  Job job = scope.launch(slow.catchError([&](std::exception_ptr) { handlerCalled = true; }).collect());
  job.cancel();
  EXPECT_FALSE(handlerCalled);
  EXPECT_EQ(job.outcome(), JobOutcome::Cancelled);
}

TEST(Flow, CatchLetsFailuresOfItsCollectorPass) {
  bool handled = false;
  // catchError handles only failures upstream of it; the exception thrown by the collect action
  // below passes both catchError layers.
  auto guarded = Flow<int>::of({1, 2}).catchError([&](std::exception_ptr) { handled = true; });
  auto throwing = guarded.map([](int v) { return v; }).catchError([&](std::exception_ptr) { handled = true; });
  EXPECT_THROW(testing::runMain(throwing.collect([](int) { throw std::runtime_error("collector"); })),
               std::runtime_error);
  EXPECT_FALSE(handled);
}

TEST(Flow, FirstStopsTheUpstreamEvenThroughCatch) {
  int produced = 0;
  auto endless = Flow<int>([&produced](std::function<Task<void>(int)> emit) -> Task<void> {
    for (int i = 0;; ++i) {
      ++produced;
      co_await emit(i);
    }
  });
  // first() takes 0 and stops the producer while it is suspended in emit, even with catchError in
  // between.
  EXPECT_EQ(testing::runMain(endless.catchError([](std::exception_ptr) {}).first()), 0);
  // A count of 1 shows the producer's loop never ran a second time.
  EXPECT_EQ(produced, 1);
}

TEST(Flow, CombineEmitsOnceBothHaveAValueAndEveryChangeAfter) {
  SupervisorScope scope(MainExecutor::immediate());
  StateStream<int> a(1);
  StateStream<std::string> b("x");
  std::vector<std::string> seen;
  scope.launch(combine(a.flow(), b.flow(), [](int n, const std::string& s) {
                 return s + std::to_string(n);
               }).collect([&](std::string v) { seen.push_back(v); }));
  // Lets the queued deliveries of combine's inner collections reach the action, giving "x1" once
  // both sides have a value.
  mainQueue().runPending();
  a.set(2);
  b.set("y");
  mainQueue().runPending();
  // a=2 gives "x2", then b="y" gives "y2"; each change after the first pair produces one item.
  EXPECT_EQ(seen, (std::vector<std::string>{"x1", "x2", "y2"}));
  scope.cancel();
  mainQueue().runPending();
  // Cancelling the collection leaves the state's value as it was.
  EXPECT_EQ(a.view().value(), 2);
}

TEST(Flow, LaunchInRunsTheCollectionInTheScope) {
  SupervisorScope scope(MainExecutor::immediate());
  StateStream<int> state(0);
  int last = -1;
  // launchIn starts the collection in `scope`; set(4) at depth 0 runs onEach synchronously, which
  // is why `last` is 4 at once.
  Job job = state.flow().onEach([&](int v) { last = v; }).launchIn(scope);
  state.set(4);
  EXPECT_EQ(last, 4);
  scope.cancel();
  // Cancelling the scope completes the job of the launched collection.
  EXPECT_TRUE(job.isCompleted());
}

}  // namespace
}  // namespace pelmora
