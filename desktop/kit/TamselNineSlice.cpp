/*
 * Turns a look drawn once into an image that can be drawn at any size. `painted` rasterises the
 * caller's drawing at device resolution, and `square` and `band` pick the corner margins and the
 * image size. `draw` then cuts the image into a three-by-three grid and copies or stretches each
 * cell in device pixels. It leaves out the middle cell or the parts that `covered` names.
 */
#include "desktop/kit/TamselNineSlice.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace pelmora {

namespace {

// The painter is scaled by `ratio`, so `paint` works in logical units over `pixels / ratio`. The
// image keeps that ratio for the constructor to read back.
QImage painted(QSize pixels, qreal ratio, const TamselNineSlice::Painter& paint) {
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ratio, ratio);
    paint(painter, QSizeF(pixels) / ratio);
  }
  image.setDevicePixelRatio(ratio);
  return image;
}

// The stretchable middle is about one logical pixel and never less than one device pixel. Ratio
// 1.5 rounds to 2; ratio 0.4 rounds to 0 and is raised to 1.
int middlePixels(qreal ratio) { return std::max(1, static_cast<int>(std::lround(ratio))); }

}  // namespace

TamselNineSlice TamselNineSlice::square(qreal corner, qreal ratio, const Painter& paint) {
  // Corner 4 at ratio 1.5 gives c = 6 and a 14-pixel square: 6 + 2 + 6.
  const int c = static_cast<int>(std::ceil(corner * ratio));
  const int side = 2 * c + middlePixels(ratio);
  return TamselNineSlice(painted(QSize(side, side), ratio, paint), QMargins(c, c, c, c));
}

TamselNineSlice TamselNineSlice::band(qreal cap, qreal height, qreal ratio, const Painter& paint) {
  const int c = static_cast<int>(std::ceil(cap * ratio));
  // Cap 4, height 30 at ratio 2 gives c = 8 and tall = 60. Then top = 29 and bottom = 30, so
  // exactly one row remains as the middle.
  const int tall = static_cast<int>(std::lround(height * ratio));
  // Vertically there is nothing to stretch: the rows split anywhere, one row left as the middle.
  const int top = (tall - 1) / 2;
  return TamselNineSlice(painted(QSize(2 * c + middlePixels(ratio), tall), ratio, paint),
                         QMargins(c, top, c, tall - top - 1));
}

TamselNineSlice::TamselNineSlice(QImage image, QMargins corners)
    : image_(std::move(image)), ratio_(image_.devicePixelRatio()), corners_(corners) {
  // The ratio must be read before it is reset, because the initialiser reads it from `image_`.
  image_.setDevicePixelRatio(1);
}

namespace {

// Where a part of a slice comes from: the slice's source, cut in proportion.
QRectF sourceOf(const QRect& part, const QRect& slice, const QRectF& source) {
  // Scales the part's offset and size within the slice by source-per-target. A 100-pixel slice
  // drawn from 2 source pixels maps a part at offset 50, width 10, to source offset 1, width 0.2.
  const qreal sx = source.width() / slice.width();
  const qreal sy = source.height() / slice.height();
  return {source.left() + (part.left() - slice.left()) * sx, source.top() + (part.top() - slice.top()) * sy,
          part.width() * sx, part.height() * sy};
}

}  // namespace

void TamselNineSlice::draw(QPainter& painter, const QRectF& target, Middle middle, const QColor& fill,
                           const std::vector<QRectF>& covered) const {
  if (target.isEmpty()) {
    return;
  }
  const QTransform world = painter.worldTransform();
  if (world.type() > QTransform::TxTranslate) {
    // Scaled or rotated painters (rare) stretch the whole image: close enough, never wrong-sized.
    QImage scaled = image_;
    scaled.setDevicePixelRatio(ratio_);
    painter.drawImage(target, scaled);
    return;
  }
  // Drawn in device pixels with a pure translation, so the corners are plain copies, which is
  // the painter's fastest path, and nothing is resampled across slice boundaries.
  const qreal ratio = ratio_;
  // Rounds each edge separately, so adjacent logical rectangles meet without gaps or overlaps in
  // device pixels.
  auto device = [ratio](const QRectF& r) {
    return QRect(
        QPoint(static_cast<int>(std::lround(r.left() * ratio)), static_cast<int>(std::lround(r.top() * ratio))),
        QPoint(static_cast<int>(std::lround(r.right() * ratio)) - 1,
               static_cast<int>(std::lround(r.bottom() * ratio)) - 1));
  };
  const QRect box = device(target);
  QRegion skipped;
  for (const QRectF& r : covered) {
    skipped += device(r);
  }
  const int w = image_.width();
  const int h = image_.height();
  // For a narrow box, each side gets at most half. With width 10 and 6-pixel corners, left and
  // right are both 5.
  const int left = std::min(corners_.left(), box.width() / 2);
  const int right = std::min(corners_.right(), box.width() - left);
  const int top = std::min(corners_.top(), box.height() / 2);
  const int bottom = std::min(corners_.bottom(), box.height() - top);
  const int xs[4] = {box.left(), box.left() + left, box.right() + 1 - right, box.right() + 1};
  const int ys[4] = {box.top(), box.top() + top, box.bottom() + 1 - bottom, box.bottom() + 1};
  // Source columns and rows: the outer parts of the corners, and the flat middle strip.
  const int sx[4] = {0, left, corners_.left(), w - right};
  const int sxEnd[3] = {left, w - corners_.right(), w};
  const int sy[4] = {0, top, corners_.top(), h - bottom};
  const int syEnd[3] = {top, h - corners_.bottom(), h};

  painter.save();
  // Maps device-pixel coordinates onto the painter's logical space, keeping its translation. With
  // smoothing off, the stretched strips repeat their pixels instead of blending across slice
  // edges.
  painter.setWorldTransform(QTransform(1 / ratio, 0, 0, 1 / ratio, world.dx(), world.dy()));
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const QRect to(QPoint(xs[col], ys[row]), QPoint(xs[col + 1] - 1, ys[row + 1] - 1));
      if (to.isEmpty() || (row == 1 && col == 1 && middle == Middle::skip)) {
        continue;
      }
      const QRectF from(QPointF(col == 0   ? sx[0]
                                : col == 1 ? sx[2]
                                           : sx[3],
                                row == 0   ? sy[0]
                                : row == 1 ? sy[2]
                                           : sy[3]),
                        QPointF(sxEnd[col], syEnd[row]));
      // Only what is left of the cell after removing the covered region is drawn. Each piece takes
      // its share of the source through `sourceOf`.
      for (const QRect& part : QRegion(to) - skipped) {
        if (row == 1 && col == 1 && middle == Middle::fill) {
          painter.fillRect(part, fill);
        } else {
          painter.drawImage(QRectF(part), image_, sourceOf(part, to, from));
        }
      }
    }
  }
  painter.restore();
}

}  // namespace pelmora
