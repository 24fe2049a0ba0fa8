#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace pelmora {

// Soft shadows of rounded rectangles without blurring on every paint. Each look (corner radius,
// blur, colour and device pixel ratio) is blurred once into a small nine-slice image at the
// device's pixel ratio; painting a shadow of any size then draws its four corners as they are and
// stretches its edges and middle, which are flat along the stretch. Main thread only.
class TamselShadow final {
 public:
  // The shadow of the rounded rectangle `shape` (corner radius `radius`), moved by `offset` and
  // blurred by about `blur` pixels (a Gaussian of deviation blur / 2). It reaches `reach(blur)`
  // beyond the moved shape on every side; the caller leaves room for it. A caller that paints
  // the shape opaque over the shadow says so, and what it hides is not painted at all.
  static void paint(QPainter& painter, const QRectF& shape, qreal radius, const QColor& color, qreal blur,
                    QPointF offset, bool underOpaqueShape = false);

  static int reach(qreal blur);

  // What the cache holds and how often an image was blurred, for tests and benchmarks.
  static int cachedLooks();
  static int imagesBuilt();
  static void clearCache();
};

}  // namespace pelmora
