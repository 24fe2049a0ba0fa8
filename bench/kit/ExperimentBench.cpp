/*
 * Times four ways of painting the same 912×60 band into a 960×120 white frame, each at pixel ratio
 * 1 and 2. Each iteration opens a fresh QPainter, so painter set-up is counted with the paint. The
 * frame is made once per benchmark and never cleared, so every iteration paints over the previous
 * one.
 */
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselPaint.h"
#include "desktop/kit/TamselShadow.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselFont.h"
#include <QPainter>
#include <QImage>
#include <benchmark/benchmark.h>
namespace pelmora {
// The buffer is sized in device pixels and carries the ratio, so drawing stays in logical
// coordinates: at r = 2 the image is 1920×240 but paints as 960×120.
static QImage frameAt(qreal r) { QImage f(QSize(960, 120) * r, QImage::Format_ARGB32_Premultiplied); f.setDevicePixelRatio(r); f.fill(Qt::white); return f; }
static void BM_XShadow(benchmark::State& state) {
  QImage frame = frameAt(state.range(0));
  for (auto _ : state) { QPainter p(&frame); TamselShadow::paint(p, QRectF(24, 20, 912, 60), 6, TamselShade::withAlpha(TamselShade::black(), 0.1), 6, QPointF(0,2), true); }
}
BENCHMARK(BM_XShadow)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
static void BM_XPanel(benchmark::State& state) {
  QImage frame = frameAt(state.range(0));
  for (auto _ : state) { QPainter p(&frame); TamselPaint::panel(p, QRectF(24, 20, 912, 60), 6, Tamsel::panel(), Tamsel::line()); }
}
BENCHMARK(BM_XPanel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
static void BM_XText(benchmark::State& state) {
  QImage frame = frameAt(state.range(0));
  for (auto _ : state) { QPainter p(&frame); TamselLabel::drawLine(p, QRectF(24, 20, 912, 60), QStringLiteral("Card 1 holds a block of content."), TamselFont::system(15), Tamsel::ink(), Qt::AlignLeft); }
}
BENCHMARK(BM_XText)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
static void BM_XFill(benchmark::State& state) {
  QImage frame = frameAt(state.range(0));
  // A plain fill of the same rectangle, the floor the kit's shadow, panel and text costs are read
  // against.
  for (auto _ : state) { QPainter p(&frame); p.fillRect(QRectF(24, 20, 912, 60), Tamsel::panel()); }
}
BENCHMARK(BM_XFill)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
}
