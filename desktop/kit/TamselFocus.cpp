#include "desktop/kit/TamselFocus.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselPaint.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace pelmora::TamselFocus {

namespace {
constexpr qreal kBand = 2;
constexpr qreal kHalo = 1;
}  // namespace

void makeTabStop(QWidget* control) { control->setFocusPolicy(Qt::TabFocus); }

bool showsRing(const QWidget& control) {
  return control.hasFocus() && control.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

bool isSpace(const QKeyEvent* event) { return event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier; }

bool isReturn(const QKeyEvent* event) {
  const bool key = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  return key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

int arrowStep(const QKeyEvent* event) {
  if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    return 0;
  }
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      return -1;
    case Qt::Key_Right:
    case Qt::Key_Down:
      return 1;
    default:
      return 0;
  }
}

bool pressKey(const QKeyEvent* event, const std::function<bool()>& begin, const std::function<void(bool)>& end) {
  const bool space = isSpace(event);
  if (!space && !isReturn(event)) {
    return false;
  }
  if (!event->isAutoRepeat() && begin() && !space) {
    end(true);
  }
  return true;
}

bool releaseKey(const QKeyEvent* event, const std::function<void(bool)>& end) {
  if (!isSpace(event)) {
    return false;
  }
  if (!event->isAutoRepeat()) {
    end(true);
  }
  return true;
}

bool actOnSpace(const QKeyEvent* event, const std::function<void()>& act) {
  if (!isSpace(event)) {
    return false;
  }
  if (!event->isAutoRepeat()) {
    act();
  }
  return true;
}

void paintRing(QPainter& painter, const QRectF& rect, qreal radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  const qreal bandInset = kBand / 2;
  painter.setPen(QPen(TamselShade::withAlpha(TamselShade::white(), 0.9), kHalo));
  const qreal haloInset = kBand + kHalo / 2;
  painter.drawPath(TamselPaint::roundedRect(rect.adjusted(haloInset, haloInset, -haloInset, -haloInset),
                                            std::max<qreal>(0, radius - haloInset)));
  painter.setPen(QPen(Tamsel::accent(), kBand));
  painter.drawPath(TamselPaint::roundedRect(rect.adjusted(bandInset, bandInset, -bandInset, -bandInset),
                                            std::max<qreal>(0, radius - bandInset)));
  painter.restore();
}

void paintRingIfFocused(QPainter& painter, const QWidget& widget, const QRectF& rect, qreal radius) {
  // Text fields show their focus however it came: a click into one is where typing goes.
  const bool textField = (widget.focusPolicy() & Qt::ClickFocus) != 0;
  if (textField ? widget.hasFocus() : showsRing(widget)) {
    paintRing(painter, rect, radius);
  }
}

}  // namespace pelmora::TamselFocus
