/*
 * Each benchmark builds a view model in code, puts the holder's view into a 960×760 window,
 * renders the model and paints whole-window frames through the shared helpers. The overloads of
 * render and items are chosen by holder type, so each template serves both the groceries and the
 * calendar screens. Every window benchmark mounts, delivers posted events, renders, then paints,
 * in that order. All frames go into one static image shared by every benchmark.
 */
#include "bench/screens/BenchWindow.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/screens/calendar/CalendarViewHolder.h"
#include "desktop/screens/groceries/GroceriesViewHolder.h"
#include "platform/json/JsonText.h"
#include "services/groceries/GroceryItemDto.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

// The long lists a household fills over the years, at 500, 5,000 and 50,000 items: the first
// frame after the items arrive, a scroll frame, a render that replaces every row, a render that
// changes one row, and what the window holds in memory with the list shown.
namespace pelmora {
namespace {

// The generation is part of each id, so two models of the same count share no ids: item 7 of
// generation 1 is "item-1-7". Every item with i divisible by 3 has an empty quantity and every
// fourth is checked, so item 0 has both.
GroceriesViewModel groceries(int count, int generation = 0) {
  GroceriesViewModel model;
  model.items.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    model.items.push_back(
        {"item-" + std::to_string(generation) + "-" + n, "Grocery item number " + n, i % 3 ? "2 gal" : "", i % 4 == 0});
  }
  return model;
}

// Dates cycle Mar 1 to Mar 28 (item 28 is Mar 1 again) and every fifth event, item 0 included, is
// "All day".
CalendarViewModel calendar(int count, int generation = 0) {
  CalendarViewModel model;
  model.events.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    model.events.push_back({"event-" + std::to_string(generation) + "-" + n, "Family event number " + n,
                            "Mar " + std::to_string(1 + i % 28), i % 5 ? "9:05 AM" : "All day", ""});
  }
  return model;
}

void render(GroceriesViewHolder& holder, const GroceriesViewModel& model) { holder.renderGroceries(model); }
void render(CalendarViewHolder& holder, const CalendarViewModel& model) { holder.renderCalendar(model); }
// The null holder pointer carries only its type; it picks which model to build and is never read.
GroceriesViewModel items(GroceriesViewHolder*, int count, int generation = 0) { return groceries(count, generation); }
CalendarViewModel items(CalendarViewHolder*, int count, int generation = 0) { return calendar(count, generation); }

// A mounted view with its first layout requests delivered.
template <class Holder>
void mountSettled(Holder& holder, QWidget& window) {
  mount(holder, window);
  QCoreApplication::sendPostedEvents();
}

// The resident set in kB, from the kernel's own count.
long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return 0;
}

template <class Holder>
void firstPaint(benchmark::State& state) {
  // Built once, outside the timing, so each iteration times only mounting, the render and the
  // paint.
  const auto model = items(static_cast<Holder*>(nullptr), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QWidget window;
    auto holder = std::make_shared<Holder>();
    mountSettled(*holder, window);
    render(*holder, model);
    layoutAndPaint(window);
    // The counter keeps the last iteration's reading, taken while the list is still shown.
    state.PauseTiming();
    state.counters["rss_MB"] = static_cast<double>(residentKb()) / 1024;
    // Releasing the holder and running the deferred deletions happen with the timer paused.
    holder.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}

template <class Holder>
void scrollFrame(benchmark::State& state) {
  QWidget window;
  auto holder = std::make_shared<Holder>();
  mountSettled(*holder, window);
  render(*holder, items(static_cast<Holder*>(nullptr), static_cast<int>(state.range(0))));
  layoutAndPaint(window);
  // The vertical bar of the screen's scroll area; each frame moves it 40 pixels and paints.
  scrollFrames(state, *holder->screen()->scroll()->scroll()->verticalScrollBar(), window);
}

template <class Holder>
void replaceEveryRow(benchmark::State& state) {
  QWidget window;
  auto holder = std::make_shared<Holder>();
  mountSettled(*holder, window);
  const int count = static_cast<int>(state.range(0));
  // Different generations give every row a new id, so each render replaces all rows rather than
  // updating them.
  const auto first = items(static_cast<Holder*>(nullptr), count, 0);
  const auto second = items(static_cast<Holder*>(nullptr), count, 1);
  render(*holder, first);
  layoutAndPaint(window);
  int generation = 0;
  for (auto _ : state) {
    // Alternates: generation 1 renders second, 2 renders first, 3 second again.
    render(*holder, ++generation % 2 ? second : first);
    layoutAndPaint(window);
  }
}

// One item checked and unchecked by turns. With `paint`, each render is followed by a whole-window
// frame; without, only the render is timed: a real frame then repaints the changed row alone,
// where the benchmarks above paint the whole window.
void changeOneRow(benchmark::State& state, bool paint) {
  QWidget window;
  auto holder = std::make_shared<GroceriesViewHolder>();
  mountSettled(*holder, window);
  GroceriesViewModel model = groceries(static_cast<int>(state.range(0)));
  holder->renderGroceries(model);
  layoutAndPaint(window);
  int flip = 0;
  for (auto _ : state) {
    // Odd turns leave item 5 unchecked, even turns check it; no other item changes.
    model.items[5].checked = (++flip % 2) == 0;
    holder->renderGroceries(model);
    if (paint) {
      layoutAndPaint(window);
    } else {
      // Layout requests from the render are still delivered, so their work is counted even though
      // no frame is painted.
      QCoreApplication::sendPostedEvents();
    }
  }
}

void oneRowChanged(benchmark::State& state) { changeOneRow(state, true); }
void oneRowChangedRenderOnly(benchmark::State& state) { changeOneRow(state, false); }

void decodeGroceries(benchmark::State& state) {
  // The body is an array of count objects, built once; only the decode is timed, and the
  // items-processed count gives items per second.
  std::string body = "[";
  for (int i = 0; i < state.range(0); ++i) {
    body += (i == 0 ? "" : ",") + std::string(R"({"id":"item-)") + std::to_string(i) +
            R"(","name":"Grocery item number )" + std::to_string(i) + R"(","quantity":"2 gal","checked":false})";
  }
  body += "]";
  for (auto _ : state) {
    auto decoded = readJson<std::vector<GroceryItemDto>>(body);
    benchmark::DoNotOptimize(decoded.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each list benchmark runs at 500, 5,000 and 50,000 items, reported in milliseconds.
void sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(firstPaint<GroceriesViewHolder>)->Apply(sizes);
BENCHMARK(firstPaint<CalendarViewHolder>)->Apply(sizes);
BENCHMARK(scrollFrame<GroceriesViewHolder>)->Apply(sizes);
BENCHMARK(scrollFrame<CalendarViewHolder>)->Apply(sizes);
BENCHMARK(replaceEveryRow<GroceriesViewHolder>)->Apply(sizes);
BENCHMARK(replaceEveryRow<CalendarViewHolder>)->Apply(sizes);
BENCHMARK(oneRowChanged)->Apply(sizes);
BENCHMARK(oneRowChangedRenderOnly)->Apply(sizes);
// Decoding is measured only at the two larger sizes.
BENCHMARK(decodeGroceries)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora
