/*
 * Implements the kit's push button. Size and variant each map to a table: size gives the height,
 * padding and title font; variant gives the face's gradient, border, shadow and title colours.
 * paintEvent draws a cached face image stretched to the widget, then the title, the optional
 * return mark and the focus ring. Mouse and keyboard presses come in through TamselPress and the
 * accessibility press through accessiblePress. Both end in click(), which refuses disabled or busy
 * buttons.
 */
#include "desktop/kit/TamselButton.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNineSlice.h"
#include "desktop/kit/TamselPaint.h"
#include "desktop/kit/TamselPress.h"
#include "desktop/kit/TamselShadow.h"

#include <QPainter>

#include <cmath>
#include <map>
#include <tuple>

namespace pelmora {

namespace {

// Per-size metrics. padding is the total horizontal room added once to the title's width.
struct SizeMetrics {
  int height;
  int padding;
  int strongPixels;  // primary and destructive titles, semibold
  int softPixels;    // secondary titles, medium
};

// Unknown sizes fall back to the regular metrics.
SizeMetrics metricsFor(TamselSize size) {
  switch (size) {
    case TamselSize::small:
      return {30, 24, 14, 13};
    case TamselSize::regular:
      return {40, 32, 16, 15};
    case TamselSize::large:
      return {48, 40, 18, 17};
  }
  return {40, 32, 16, 15};
}

// Holds references to the palette's colours. dropShadow is held by value because withAlpha makes a
// new colour.
struct Face {
  const Tamsel::ColorList& gradient;
  const QColor& shadowFill;
  const QColor& border;
  QColor dropShadow;
  qreal blur;
  const QColor& title;
};

// Primary is the fallback for any variant the switch does not list. The blur is 1 for the flat
// secondary face and 2 for the coloured faces.
Face faceFor(TamselButtonVariant variant) {
  using TamselShade::withAlpha;
  switch (variant) {
    case TamselButtonVariant::secondary:
      return {Tamsel::creamFace(), Tamsel::faceBot(), Tamsel::faceLine(), withAlpha(TamselShade::black(), 0.1), 1,
              Tamsel::ink()};
    case TamselButtonVariant::destructive:
      return {Tamsel::redFace(),
              Tamsel::redBot(),
              Tamsel::redLine(),
              withAlpha(TamselShade::destructiveShadow(), 0.35),
              2,
              TamselShade::white()};
    case TamselButtonVariant::primary:
      break;
  }
  return {Tamsel::blueFace(),  Tamsel::blueBot(), Tamsel::blueLine(), withAlpha(TamselShade::primaryShadow(), 0.35), 2,
          TamselShade::white()};
}

constexpr qreal kRadius = 5;
constexpr qreal kGlossHeight = 22;

// Room the return mark takes at the trailing end; the title moves over by half of it.
constexpr qreal kMarkRoom = 8;

// The return key's arrow, 7 px wide and 7 px tall, centred on the face's height 4 px inside its
// trailing edge: down from the top right, then left to an arrowhead.
void paintReturnMark(QPainter& painter, const QRectF& face, const QColor& color) {
  const qreal right = face.right() - 4;
  const qreal top = face.center().y() - 4;
  QPainterPath mark;
  mark.moveTo(right, top);
  mark.lineTo(right, top + 5);
  mark.lineTo(right - 7, top + 5);
  mark.moveTo(right - 4.5, top + 2.5);
  mark.lineTo(right - 7, top + 5);
  mark.lineTo(right - 4.5, top + 7.5);
  // Saved and restored so the mark's pen and empty brush do not reach the focus ring drawn after
  // it.
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(mark);
  painter.restore();
}

}  // namespace

TamselButton::TamselButton(const QString& title, TamselButtonVariant variant, TamselSize size, bool fullWidth,
                           std::function<void()> onClick, QWidget* parent)
    : QWidget(parent),
      title_(title),
      variant_(variant),
      size_(size),
      fullWidth_(fullWidth),
      onClick_(std::move(onClick)),
      press_(new TamselPress(this, [this] { click(); })) {
  // Repaints whenever the pressed state flips, so the darker pressed face shows and clears.
  press_->setOnPressedChange([this](bool) { update(); });
  setAttribute(Qt::WA_TranslucentBackground);
  TamselFocus::makeTabStop(this);
  // A full-width button expands across its row. Its height is always fixed by the size's metrics.
  setSizePolicy(fullWidth_ ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TamselButton::setTitle(const QString& title) {
  title_ = title;
  // The title is the accessible name, so assistive technology is told it changed. updateGeometry
  // follows because the natural width comes from the title.
  announceNameChange(this);
  updateGeometry();
  update();
}

// Secondary buttons use the smaller medium-weight size; primary and destructive use the larger
// semibold one. For regular that is 15 against 16 pixels.
TamselTextFont TamselButton::titleFont(TamselButtonVariant variant, TamselSize size) {
  const SizeMetrics m = metricsFor(size);
  if (variant == TamselButtonVariant::secondary) {
    return TamselFont::system(m.softPixels, QFont::Medium);
  }
  return TamselFont::system(m.strongPixels, QFont::DemiBold);
}

TamselTextFont TamselButton::titleFont() const { return titleFont(variant_, size_); }

QSizeF TamselButton::intrinsicSize() const {
  const SizeMetrics m = metricsFor(size_);
  if (fullWidth_) {
    return QSizeF(kNoIntrinsicMetric, m.height);
  }
  // Text width rounded up plus the padding: a 57.2-pixel title at regular size gives 58 + 32 = 90
  // by 40.
  return QSizeF(std::ceil(TamselLabel::textWidth(title_, titleFont())) + m.padding, m.height);
}

QSize TamselButton::sizeHint() const {
  const QSizeF natural = intrinsicSize();
  // A full-width button asks for nothing across; its owner's layout decides.
  const int width = natural.width() < 0 ? 0 : static_cast<int>(natural.width());
  return QSize(width, static_cast<int>(natural.height()));
}

// A full-width button may be squeezed to nothing across; otherwise its minimum is its natural
// width.
QSize TamselButton::minimumSizeHint() const { return QSize(fullWidth_ ? 0 : sizeHint().width(), sizeHint().height()); }

bool TamselButton::accessiblePress() { return click(); }

// Returns true when the press was taken, even with no handler set.
bool TamselButton::click() {
  if (!isEnabled() || busy_) {
    return false;
  }
  if (onClick_) {
    // A copy, so a handler that replaces the callback (or schedules this button's deletion) runs
    // to its end.
    const auto handler = onClick_;
    handler();
  }
  return true;
}

void TamselButton::setBusy(bool busy) {
  // Returns early on no change, so repeated calls do not schedule repaints.
  if (busy_ == busy) {
    return;
  }
  busy_ = busy;
  update();
}

void TamselButton::setMarkedDefault(bool marked) {
  if (markedDefault_ == marked) {
    return;
  }
  markedDefault_ = marked;
  update();
}

bool TamselButton::isPressed() const { return press_->isPressed(); }

void TamselButton::changeEvent(QEvent* event) {
  // alphaValue depends on isEnabled(), so enabling or disabling needs a repaint.
  if (event->type() == QEvent::EnabledChange) {
    update();
  }
  QWidget::changeEvent(event);
}

void TamselButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The opacity also covers the title and the focus ring, dimming the whole button when disabled
  // or busy.
  painter.setOpacity(alphaValue());
  // The device's pixel ratio selects the cached image drawn for this screen density.
  const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
  faceImage(variant_, height(), isPressed(), ratio).draw(painter, QRectF(rect()));
  // The same 1-by-2-pixel inset that faceImage uses, so the title and mark line up with the drawn
  // face.
  const QRectF face = QRectF(rect()).adjusted(1, 2, -1, -2);
  // Taking kMarkRoom off the trailing side moves the centred title 4 pixels toward the leading
  // edge, clear of the mark.
  const QRectF titleRoom = markedDefault_ ? face.adjusted(0, 0, -kMarkRoom, 0) : face;
  TamselLabel::drawLine(painter, titleRoom, title_, titleFont(), faceFor(variant_).title, Qt::AlignHCenter);
  if (markedDefault_) {
    paintReturnMark(painter, face, faceFor(variant_).title);
  }
  // Over the face's edge, one pixel outside it: the button keeps its size.
  TamselFocus::paintRingIfFocused(painter, *this, face.adjusted(-1, -1, 1, 1), kRadius + 1);
}

const TamselNineSlice& TamselButton::faceImage(TamselButtonVariant variant, int height, bool pressed, qreal ratio) {
  // A face is flat along its width: each look is drawn once, as wide as its two rounded ends,
  // and stretched across any button of its height.
  using Key = std::tuple<int, int, bool, int>;
  static TamselNineSliceCache<Key> faces;
  // The ratio is stored as a rounded percentage, so 1.5 and 1.25 become 150 and 125 and nearby
  // floats share an entry. One image is kept per variant, height, pressed state and ratio.
  const Key key{static_cast<int>(variant), height, pressed, static_cast<int>(std::lround(ratio * 100))};
  return faces.get(key, [&] {
    // The cap covers the 1-pixel inset, the corner radius, the shadow's reach and one spare pixel.
    // Everything that curves stays in the unstretched ends.
    const qreal cap = 1 + kRadius + TamselShadow::reach(faceFor(variant).blur) + 1;
    return TamselNineSlice::band(cap, height, ratio, [variant, pressed](QPainter& p, QSizeF size) {
      paintFace(p, QRectF(QPointF(), size).adjusted(1, 2, -1, -2), variant, pressed);
    });
  });
}

void TamselButton::paintFace(QPainter& painter, const QRectF& face, TamselButtonVariant variant, bool pressed) {
  // Draw order matters: shadow, solid base, clipped gradient and gloss, border, then the pressed
  // shade on top.
  const Face look = faceFor(variant);
  const QPainterPath path = TamselPaint::roundedRect(face, kRadius);

  TamselShadow::paint(painter, face, kRadius, look.dropShadow, look.blur, QPointF(0, 1));
  // The solid fill sits under the gradient and gives the face an opaque base.
  painter.fillPath(path, look.shadowFill);

  painter.save();
  painter.setClipPath(path);
  painter.fillRect(face, TamselPaint::vertical(face, look.gradient));
  // The gloss covers the top 22 pixels and fades from 35% white to clear, clipped to the face.
  const QRectF gloss(face.left(), face.top(), face.width(), kGlossHeight);
  painter.fillRect(
      gloss, TamselPaint::vertical(gloss, {TamselShade::withAlpha(TamselShade::white(), 0.35), TamselShade::clear()}));
  painter.restore();

  painter.setPen(QPen(look.border, 1));
  painter.setBrush(Qt::NoBrush);
  // The border path is inset half a pixel so its 1-pixel stroke sits on pixel centres inside the
  // face.
  painter.drawPath(TamselPaint::roundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), kRadius));

  // Pressing darkens the finished face by 10% black, clipped to its shape.
  if (pressed) {
    painter.save();
    painter.setClipPath(path);
    painter.fillRect(face, TamselShade::withAlpha(TamselShade::black(), 0.1));
    painter.restore();
  }
}

}  // namespace pelmora
