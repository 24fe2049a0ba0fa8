/*
 * An on/off switch drawn as a rounded track with a white knob. The TamselPress helper calls flip
 * on press; accessiblePress forwards to that helper's tap and returns its result.
 */
#include "desktop/kit/TamselToggle.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselPaint.h"
#include "desktop/kit/TamselPress.h"

#include <QPainter>

namespace pelmora {

TamselToggle::TamselToggle(bool isOn, std::function<void(bool)> onChange, QString label, QWidget* parent)
    : QWidget(parent),
      isOn_(isOn),
      label_(std::move(label)),
      onChange_(std::move(onChange)),
      press_(new TamselPress(
          this, [this] { flip(); }, TamselPress::Keys::spaceOnly, TamselPress::Acts::onPress)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  TamselFocus::makeTabStop(this);
}

void TamselToggle::flip() {
  // The state changes, a repaint is queued and the change is announced before the handler runs, so
  // the handler already sees the new value.
  isOn_ = !isOn_;
  update();
  announceCheckedChange(this);
  if (onChange_) {
    // A copy is called, so a handler that replaces onChange_ through setOnChange does not destroy
    // the function while it is still running.
    const auto handler = onChange_;
    handler(isOn_);
  }
}

bool TamselToggle::accessiblePress() { return press_->tap(); }

void TamselToggle::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bounds(rect());
  const QPainterPath track = TamselPaint::roundedRect(bounds, 13);
  if (isOn_) {
    painter.save();
    // Clipping to the track gives the gradient fill the track's rounded ends.
    painter.setClipPath(track);
    painter.fillRect(bounds, TamselPaint::vertical(bounds, Tamsel::selectFace()));
    painter.restore();
  } else {
    painter.fillPath(track, Tamsel::line());
  }
  painter.setPen(QPen(isOn_ ? Tamsel::selectLine() : Tamsel::inputLine(), 1));
  painter.setBrush(Qt::NoBrush);
  // A half-pixel inset puts the 1-pixel outline on whole pixels inside the bounds.
  painter.drawPath(TamselPaint::roundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 13));
  painter.setPen(Qt::NoPen);
  painter.setBrush(TamselShade::white());
  // The 22-pixel knob at y=2 leaves 2 pixels on each side in the 26-pixel track; at width 44 it
  // sits at x=2 when off and x=20 when on.
  painter.drawEllipse(QRectF(knobLeft(isOn_, bounds.width()), 2, 22, 22));
  TamselFocus::paintRingIfFocused(painter, *this, bounds, 13);
}

}  // namespace pelmora
