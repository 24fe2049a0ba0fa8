#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace pelmora {
namespace {

// One paint of the widget and its children into a frame of its size at the pixel ratio, as the
// window does on an expose. The window's own background is left out: it is not the kit's cost.
void paintFrames(benchmark::State& state, QWidget& widget, qreal ratio) {
  QImage frame(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(ratio);
  frame.fill(Tamsel::alt());
  const QWidget::RenderFlags flags(QWidget::DrawChildren);
  widget.render(&frame, QPoint(), QRegion(), flags);  // the first paint builds the cached shadow images
  for (auto _ : state) {
    widget.render(&frame, QPoint(), QRegion(), flags);
    benchmark::DoNotOptimize(frame.constBits());
  }
}

void BM_FullWidthButtonPaint(benchmark::State& state) {
  TamselButton button(QStringLiteral("Save changes"), TamselButtonVariant::primary, TamselSize::large, true);
  button.resize(912, 48);
  button.show();
  QApplication::processEvents();
  paintFrames(state, button, static_cast<qreal>(state.range(0)));
}
BENCHMARK(BM_FullWidthButtonPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_TwentyCardsRepaint(benchmark::State& state) {
  QWidget page;
  auto* column = new QVBoxLayout(&page);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(16);
  for (int i = 0; i < 20; ++i) {
    column->addWidget(new TamselCard(18, new TamselLabel(QStringLiteral("Card %1 holds a block of content.").arg(i),
                                                         TamselFont::system(15), Tamsel::ink())));
  }
  page.resize(960, page.sizeHint().height());
  page.show();
  QApplication::processEvents();
  paintFrames(state, page, static_cast<qreal>(state.range(0)));
}
BENCHMARK(BM_TwentyCardsRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora
