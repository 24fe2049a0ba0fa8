#include "desktop/kit/TamselShadow.h"

#include "desktop/kit/TamselNineSlice.h"
#include "desktop/kit/TamselPaint.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace pelmora {

namespace {

struct Key {
  int radiusQuarters;
  int blurQuarters;
  QRgb color;
  int dprPercent;

  friend bool operator<(const Key& a, const Key& b) {
    return std::tie(a.radiusQuarters, a.blurQuarters, a.color, a.dprPercent) <
           std::tie(b.radiusQuarters, b.blurQuarters, b.color, b.dprPercent);
  }
};

// A few looks exist (the button variants and the card): the cache never needs evicting.
TamselNineSliceCache<Key>& cache() {
  static TamselNineSliceCache<Key> looks;
  return looks;
}

int built = 0;

// One box-blur pass of the given radius along rows (or columns) of an 8-bit alpha plane, with a
// running sum so the cost does not grow with the radius. Pixels outside the plane count as 0.
void boxPass(std::vector<int>& plane, int width, int height, int radius, bool alongRows) {
  if (radius <= 0) {
    return;
  }
  const int lines = alongRows ? height : width;
  const int length = alongRows ? width : height;
  const int stride = alongRows ? 1 : width;
  const int span = 2 * radius + 1;
  std::vector<int> line(static_cast<size_t>(length));
  for (int l = 0; l < lines; ++l) {
    const int base = alongRows ? l * width : l;
    for (int i = 0; i < length; ++i) {
      line[static_cast<size_t>(i)] = plane[static_cast<size_t>(base + i * stride)];
    }
    int sum = 0;
    for (int k = 0; k <= std::min(radius, length - 1); ++k) {
      sum += line[static_cast<size_t>(k)];
    }
    for (int i = 0; i < length; ++i) {
      plane[static_cast<size_t>(base + i * stride)] = (sum + span / 2) / span;
      const int enter = i + radius + 1;
      const int leave = i - radius;
      if (enter < length) {
        sum += line[static_cast<size_t>(enter)];
      }
      if (leave >= 0) {
        sum -= line[static_cast<size_t>(leave)];
      }
    }
  }
}

// Three box passes each way approximate a Gaussian of deviation sigma.
void gaussianAlpha(QImage& alpha, qreal sigma) {
  const int width = alpha.width();
  const int height = alpha.height();
  std::vector<int> plane(static_cast<size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    const uchar* row = alpha.constScanLine(y);
    for (int x = 0; x < width; ++x) {
      plane[static_cast<size_t>(y * width + x)] = row[x];
    }
  }
  const int radius = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(plane, width, height, radius, true);
    boxPass(plane, width, height, radius, false);
  }
  for (int y = 0; y < height; ++y) {
    uchar* row = alpha.scanLine(y);
    for (int x = 0; x < width; ++x) {
      row[x] = static_cast<uchar>(std::clamp(plane[static_cast<size_t>(y * width + x)], 0, 255));
    }
  }
}

TamselNineSlice build(qreal radius, qreal blur, const QColor& color, qreal dpr) {
  ++built;
  const int reach = TamselShadow::reach(blur);
  // The corner slice covers the blur outside the shape, the rounded corner, and the blur inside
  // it: only then are the edges and the middle flat, and can be stretched.
  const qreal corner = 2 * reach + std::ceil(radius) + 1;
  const TamselNineSlice shape = TamselNineSlice::square(corner, dpr, [reach, radius](QPainter& p, QSizeF size) {
    const QRectF inside(reach, reach, size.width() - 2 * reach, size.height() - 2 * reach);
    p.fillPath(TamselPaint::roundedRect(inside, radius), Qt::black);
  });
  QImage alpha = shape.image().convertToFormat(QImage::Format_Alpha8);
  alpha.setDevicePixelRatio(1);
  gaussianAlpha(alpha, blur / 2 * dpr);

  QImage image(alpha.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(color);
  {
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, alpha);
  }
  image.setDevicePixelRatio(dpr);
  const int cornerPixels = static_cast<int>(std::ceil(corner * dpr));
  return TamselNineSlice(image, QMargins(cornerPixels, cornerPixels, cornerPixels, cornerPixels));
}

const TamselNineSlice& lookFor(qreal radius, qreal blur, const QColor& color, qreal dpr) {
  const Key key{static_cast<int>(std::lround(radius * 4)), static_cast<int>(std::lround(blur * 4)), color.rgba(),
                static_cast<int>(std::lround(dpr * 100))};
  return cache().get(key, [&] { return build(radius, blur, color, dpr); });
}

}  // namespace

int TamselShadow::reach(qreal blur) {
  // Three deviations of the Gaussian: what lies beyond is below one step of alpha.
  return static_cast<int>(std::ceil(blur * 1.5));
}

void TamselShadow::paint(QPainter& painter, const QRectF& shape, qreal radius, const QColor& color, qreal blur,
                         QPointF offset, bool underOpaqueShape) {
  if (shape.isEmpty() || color.alpha() == 0) {
    return;
  }
  const qreal deviceRatio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
  const int r = reach(blur);
  const QRectF target = shape.translated(offset).adjusted(-r, -r, r, r);
  const TamselNineSlice& look = lookFor(radius, blur, color, deviceRatio);
  if (!underOpaqueShape) {
    look.draw(painter, target);
    return;
  }
  // The two largest rectangles inside the rounded shape, a cross: all of it is hidden.
  const qreal inset = std::ceil(radius);
  look.draw(painter, target, TamselNineSlice::Middle::skip, QColor(),
            {shape.adjusted(inset, 0, -inset, 0), shape.adjusted(0, inset, 0, -inset)});
}

int TamselShadow::cachedLooks() { return static_cast<int>(cache().size()); }

int TamselShadow::imagesBuilt() { return built; }

void TamselShadow::clearCache() { cache().clear(); }

}  // namespace pelmora
