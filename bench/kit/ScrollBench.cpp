#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselScroll.h"

#include <QCoreApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace pelmora {
namespace {

constexpr int kRows = 500;
const QSize kWindow(960, 760);

// A grocery-sized row set: title, subtitle and a figure, every row tappable, all in one list card.
std::vector<QWidget*> groceryRows(int generation) {
  std::vector<QWidget*> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    rows.push_back(new TamselListRow(QStringLiteral("Item %1 of round %2").arg(i).arg(generation),
                                     QStringLiteral("Added by Ada \u00b7 2 gal"), QStringLiteral("$%1.99").arg(i % 97),
                                     [] {}));
  }
  return {new TamselList(rows)};
}

// What the event loop does after a render: deliver the posted events (layout requests among
// them), paint one frame of the window and delete the replaced rows.
void layoutAndPaint(TamselScroll& scroll) {
  static QImage frame(kWindow, QImage::Format_ARGB32_Premultiplied);
  QCoreApplication::sendPostedEvents();
  scroll.render(&frame);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  benchmark::DoNotOptimize(frame.constBits());
}

void BM_FirstRender500Rows(benchmark::State& state) {
  int generation = 0;
  for (auto _ : state) {
    auto scroll = std::make_unique<TamselScroll>(24, 16);
    scroll->resize(kWindow);
    scroll->show();
    scroll->setRows(groceryRows(++generation));
    layoutAndPaint(*scroll);
  }
}
BENCHMARK(BM_FirstRender500Rows)->Unit(benchmark::kMillisecond);

void BM_ReplaceRows500(benchmark::State& state) {
  TamselScroll scroll(24, 16);
  scroll.resize(kWindow);
  scroll.show();
  int generation = 0;
  scroll.setRows(groceryRows(++generation));
  layoutAndPaint(scroll);
  for (auto _ : state) {
    scroll.setRows(groceryRows(++generation));
    layoutAndPaint(scroll);
  }
}
BENCHMARK(BM_ReplaceRows500)->Unit(benchmark::kMillisecond);

void BM_RepaintOnly(benchmark::State& state) {
  TamselScroll scroll(24, 16);
  scroll.resize(kWindow);
  scroll.show();
  scroll.setRows(groceryRows(0));
  layoutAndPaint(scroll);
  for (auto _ : state) {
    layoutAndPaint(scroll);
  }
}
BENCHMARK(BM_RepaintOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora
