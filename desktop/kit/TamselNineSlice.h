#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QRectF>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPainter;

namespace pelmora {

// An image made at a device pixel ratio whose four corners are drawn as they are and whose edges
// and middle are stretched: what the kit draws with rounded corners and flat sides (panels,
// shadows, button faces) is painted from one of these instead of being rasterised on every paint.
class TamselNineSlice final {
 public:
  using Painter = std::function<void(QPainter& painter, const QSizeF& logicalSize)>;

  // A square look: `corner` logical pixels of corner on every side of a flat middle one device
  // pixel (rounded up) across. `paint` draws it in logical pixels on a transparent square.
  static TamselNineSlice square(qreal corner, qreal ratio, const Painter& paint);
  // A look as high as `height`, whose middle column alone stretches: `cap` logical pixels at
  // either end. Drawn over targets of exactly that height.
  static TamselNineSlice band(qreal cap, qreal height, qreal ratio, const Painter& paint);
  // Adopts an image (its device pixel ratio set) whose corners span `corners` device pixels.
  // The slices are copied in device pixels, so it is kept at pixel ratio 1 from here on.
  TamselNineSlice(QImage image, QMargins corners);

  // Draws the image over `target`. A target smaller than two corners takes the outer part of
  // each corner. `middle` replaces the middle slice: nothing for a middle covered anyway, or a
  // flat colour filled directly (far cheaper than stretching an image over a large area).
  // `covered` lists rectangles (logical, painter coordinates) that opaque paint will cover: the
  // parts of the slices under them are not drawn at all.
  enum class Middle { image, skip, fill };
  void draw(QPainter& painter, const QRectF& target, Middle middle = Middle::image, const QColor& fill = QColor(),
            const std::vector<QRectF>& covered = {}) const;

  // The image in device pixels (its own pixel ratio left at 1), and the ratio it was made at.
  const QImage& image() const { return image_; }
  qreal ratio() const { return ratio_; }

 private:
  QImage image_;
  qreal ratio_;
  QMargins corners_;
};

// Looks made on first use and kept for the run. A cache that fills up anyway (a component resized
// through many heights) starts over rather than growing without bound, so a reference it hands
// out is good until the next lookup only.
template <typename Key>
class TamselNineSliceCache final {
 public:
  template <typename Make>
  const TamselNineSlice& get(const Key& key, Make make) {
    auto found = looks_.find(key);
    if (found != looks_.end()) {
      return found->second;
    }
    if (looks_.size() >= kLimit) {
      looks_.clear();
    }
    return looks_.emplace(key, make()).first->second;
  }

  size_t size() const { return looks_.size(); }
  void clear() { looks_.clear(); }

 private:
  static constexpr size_t kLimit = 64;
  std::map<Key, TamselNineSlice> looks_;
};

}  // namespace pelmora
