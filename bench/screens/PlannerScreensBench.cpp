/*
 * Times the groceries and budget screens at fixed sizes: a first render of 500 items, one row
 * changed, a scroll frame and a budget render with new data. Each benchmark mounts a holder's view
 * into a 960×760 window with the shared helpers, renders a model built here and paints the whole
 * window after every render. All frames share one static image.
 */
#include "bench/screens/BenchWindow.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/screens/budget/BudgetViewHolder.h"
#include "desktop/screens/groceries/GroceriesViewHolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace pelmora {
namespace {

// Every third item (i divisible by 3) has no quantity and every fourth is checked; ids carry only
// the index.
GroceriesViewModel groceries(int count) {
  GroceriesViewModel model;
  model.items.reserve(count);
  for (int i = 0; i < count; ++i) {
    model.items.push_back(
        {"item-" + std::to_string(i), "Grocery item number " + std::to_string(i), i % 3 ? "2 gal" : "", i % 4 == 0});
  }
  return model;
}

// Twelve trend points and categories and 200 transactions. The generation shifts only the merchant
// names, so each render carries changed text: at generation 3, transaction 0 is "Merchant 3".
// Trend runs from (M1, 3000, 6000) to (M12, 4100, 5450).
BudgetViewModel budget(int generation) {
  BudgetViewModel model;
  model.monthLabel = "March 2024";
  model.spent = "$4,210.00";
  model.income = "$6,000.00";
  model.net = "$1,790.00";
  for (int i = 0; i < 12; ++i) {
    model.trend.push_back({"M" + std::to_string(i + 1), 3000.0 + 100 * i, 6000.0 - 50 * i});
    model.categories.push_back({"Category " + std::to_string(i), "$" + std::to_string(100 + i) + ".00", 0.5});
  }
  for (int i = 0; i < 200; ++i) {
    model.transactions.push_back({"t" + std::to_string(i), "Merchant " + std::to_string(i + generation),
                                  "Groceries \u00b7 Mar " + std::to_string(1 + i % 28), "\u2212$12.34", true});
  }
  return model;
}

void BM_GroceriesFirstRender500(benchmark::State& state) {
  const GroceriesViewModel model = groceries(500);
  for (auto _ : state) {
    QWidget window;
    auto holder = std::make_shared<GroceriesViewHolder>();
    mount(*holder, window);
    holder->renderGroceries(model);
    layoutAndPaint(window);
    // Teardown is not timed: the holder is released and deferred deletions run while paused.
    state.PauseTiming();
    holder.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GroceriesFirstRender500)->Unit(benchmark::kMillisecond);

void BM_GroceriesOneRowChanged500(benchmark::State& state) {
  QWidget window;
  auto holder = std::make_shared<GroceriesViewHolder>();
  mount(*holder, window);
  GroceriesViewModel model = groceries(500);
  holder->renderGroceries(model);
  layoutAndPaint(window);
  int flip = 0;
  for (auto _ : state) {
    // Item 250 starts unchecked (250 % 4 is 2) and flips each frame; it lies past the first window
    // of rows.
    model.items[250].checked = (++flip % 2) == 0;
    holder->renderGroceries(model);
    layoutAndPaint(window);
  }
}
BENCHMARK(BM_GroceriesOneRowChanged500)->Unit(benchmark::kMillisecond);

void BM_GroceriesScrollFrame500(benchmark::State& state) {
  QWidget window;
  auto holder = std::make_shared<GroceriesViewHolder>();
  mount(*holder, window);
  holder->renderGroceries(groceries(500));
  layoutAndPaint(window);
  scrollFrames(state, *holder->screen()->scroll()->scroll()->verticalScrollBar(), window);
}
BENCHMARK(BM_GroceriesScrollFrame500)->Unit(benchmark::kMillisecond);

void BM_BudgetRender(benchmark::State& state) {
  QWidget window;
  auto holder = std::make_shared<BudgetViewHolder>();
  mount(*holder, window);
  int generation = 0;
  holder->renderBudget(budget(generation));
  layoutAndPaint(window);
  for (auto _ : state) {
    // The model is built inside the loop, so its construction counts toward each frame.
    holder->renderBudget(budget(++generation));
    layoutAndPaint(window);
  }
}
BENCHMARK(BM_BudgetRender)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora
