#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace pelmora {

// The window the screen benchmarks draw into: the program's first size.
inline const QSize kBenchWindow(960, 760);

// What the event loop does after a render: deliver the posted events (layout requests among
// them), paint one frame of the window and delete the replaced rows.
inline void layoutAndPaint(QWidget& window) {
  static QImage frame(kBenchWindow, QImage::Format_ARGB32_Premultiplied);
  QCoreApplication::sendPostedEvents();
  window.render(&frame);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  benchmark::DoNotOptimize(frame.constBits());
}

// Puts a holder's view into `window`, filling it, and shows the window.
template <class Holder>
QWidget* mount(Holder& holder, QWidget& window) {
  QWidget* view = holder.makeNSView();
  view->setParent(&window);
  view->setGeometry(QRect(QPoint(), kBenchWindow));
  window.resize(kBenchWindow);
  window.show();
  return view;
}

// One scroll frame per iteration: the bar moves 40 pixels, turning at either end, and the window
// paints.
inline void scrollFrames(benchmark::State& state, QScrollBar& bar, QWidget& window) {
  int step = 40;
  for (auto _ : state) {
    if (bar.value() + step > bar.maximum() || bar.value() + step < 0) step = -step;
    bar.setValue(bar.value() + step);
    layoutAndPaint(window);
  }
}

}  // namespace pelmora
