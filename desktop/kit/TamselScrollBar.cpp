/*
 * Draws and drives a custom thumb on top of QScrollBar's value model. thumbLength and thumbStart
 * map the range, page step and slider position onto the track between two end margins. thumbRect
 * places the thumb across the gutter, and both painting and mouse presses use it, so what is drawn
 * and what is hit agree. The hover and drag flags only widen and recolour the thumb, while a drag
 * turns the pointer position back into a slider value.
 */
#include "desktop/kit/TamselScrollBar.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselPaint.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace pelmora {

namespace {
// Room left at both ends of the gutter.
constexpr qreal kEndMargin = 2;
}  // namespace

TamselScrollBar::TamselScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  setAttribute(Qt::WA_Hover);
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  // It never takes the keyboard focus, so Tab never stops on it.
  setFocusPolicy(Qt::NoFocus);
}

QSize TamselScrollBar::sizeHint() const {
  return orientation() == Qt::Vertical ? QSize(kGutter, kMinimumThumb) : QSize(kMinimumThumb, kGutter);
}

qreal TamselScrollBar::along(QPointF point) const { return orientation() == Qt::Vertical ? point.y() : point.x(); }

qreal TamselScrollBar::length() const {
  return std::max<qreal>(0, (orientation() == Qt::Vertical ? height() : width()) - 2 * kEndMargin);
}

qreal TamselScrollBar::thumbLength() const {
  const qreal range = maximum() - minimum();
  const qreal track = length();
  // The thumb shares the track as the page shares page plus range. For example, track 196, page
  // 100 and range 300 give 196*100/400 = 49; the result is then held between the minimum thumb
  // length and the whole track.
  const qreal proportional = track * pageStep() / (range + pageStep());
  return std::min(track, std::max<qreal>(kMinimumThumb, proportional));
}

qreal TamselScrollBar::thumbStart() const {
  const qreal range = maximum() - minimum();
  const qreal travel = length() - thumbLength();
  // With nothing to scroll, the thumb sits at the start rather than dividing by zero. Clamping
  // keeps a position outside the range on the track.
  const qreal fraction = range > 0 ? (sliderPosition() - minimum()) / range : 0;
  return kEndMargin + travel * std::clamp<qreal>(fraction, 0, 1);
}

QRectF TamselScrollBar::thumbRect() const {
  // The result is empty both when the range is zero and when the bar is too short for any track;
  // callers treat empty as no thumb.
  if (maximum() <= minimum() || length() <= 0) {
    return {};
  }
  const qreal across = wide() ? kWideThumb : kThinThumb;
  const qreal side = orientation() == Qt::Vertical ? width() : height();
  // Held against the far edge, so widening grows towards the content.
  const qreal offset = side - (kGutter - kWideThumb) / 2.0 - across;
  if (orientation() == Qt::Vertical) {
    return {offset, thumbStart(), across, thumbLength()};
  }
  return {thumbStart(), offset, thumbLength(), across};
}

void TamselScrollBar::paintEvent(QPaintEvent* /*event*/) {
  const QRectF thumb = thumbRect();
  if (thumb.isEmpty()) {
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal radius = std::min(thumb.width(), thumb.height()) / 2;
  if (wide()) {
    QRectF track = orientation() == Qt::Vertical ? QRectF(thumb.left(), kEndMargin, thumb.width(), length())
                                                 : QRectF(kEndMargin, thumb.top(), length(), thumb.height());
    painter.fillPath(TamselPaint::roundedRect(track, radius), Tamsel::line());
  }
  const QColor colour = dragging_  ? Tamsel::accent()
                        : hovered_ ? Tamsel::inkSoft()
                                   : TamselShade::withAlpha(Tamsel::muted(), 0.6);
  painter.fillPath(TamselPaint::roundedRect(thumb, radius), colour);
}

void TamselScrollBar::mousePressEvent(QMouseEvent* event) {
  const QRectF thumb = thumbRect();
  // Other buttons, and presses on a bar with no thumb, are ignored so the event goes on to the
  // parent.
  if (event->button() != Qt::LeftButton || thumb.isEmpty()) {
    event->ignore();
    return;
  }
  const qreal at = along(event->position());
  const qreal start = along(thumb.topLeft());
  // A press on the thumb starts a drag and remembers where on the thumb it grabbed, so the thumb's
  // start does not jump to the pointer.
  if (at >= start && at <= start + thumbLength()) {
    dragging_ = true;
    grabOffset_ = at - start;
    setSliderDown(true);
    update();
    return;
  }
  // A press elsewhere on the track pages one step towards it.
  triggerAction(at < start ? SliderPageStepSub : SliderPageStepAdd);
}

void TamselScrollBar::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) {
    return;
  }
  const qreal travel = length() - thumbLength();
  // This is the inverse of thumbStart: the pointer minus the grab offset and end margin, over the
  // travel. For example, travel 147, pointer 80 and grab 10 give (80-10-2)/147 ≈ 0.46 of the
  // range.
  const qreal fraction = travel > 0 ? (along(event->position()) - grabOffset_ - kEndMargin) / travel : 0;
  const qreal value = minimum() + std::clamp<qreal>(fraction, 0, 1) * (maximum() - minimum());
  // The slider is down while dragging, so the position is set rather than the value; QScrollBar
  // then emits valueChanged according to its tracking setting.
  setSliderPosition(static_cast<int>(std::lround(value)));
}

void TamselScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) {
    return;
  }
  dragging_ = false;
  setSliderDown(false);
  update();
}

void TamselScrollBar::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QScrollBar::enterEvent(event);
}

void TamselScrollBar::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QScrollBar::leaveEvent(event);
}

}  // namespace pelmora
