#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>

namespace pelmora::testing {

// Shows the widget at the size (offscreen), lets its layouts settle and returns what it draws.
inline QImage renderAt(QWidget& widget, QSize size) {
  widget.resize(size);
  widget.show();
  QApplication::processEvents();
  return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// What the widget draws at the device pixel ratio (2 for a high-density screen), over `background`.
inline QImage renderAtRatio(QWidget& widget, qreal ratio, const QColor& background) {
  QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(background);
  widget.render(&image);
  return image;
}

// Writes a gallery sheet as `kit-<group>.png` at ratio 1 and `kit-<group>@2x.png` at ratio 2.
// The widget named "gallery.focus", if any, is given the keyboard focus first, so its ring shows.
// Checks what it wrote: both pictures at the sheet's size, every view of the sheet drawing inside
// its own place in both, and the focused widget having the keyboard and showing its ring.
void saveGallery(QWidget& sheet, const QString& group, const QColor& background);

inline void settle(QWidget& widget, QSize size) {
  widget.resize(size);
  widget.show();
  QApplication::processEvents();
}

inline bool sameColor(const QColor& a, const QColor& b, int tolerance = 3) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The colour `top` shows when composed over `base`.
inline QColor over(const QColor& top, const QColor& base) {
  const double a = top.alphaF();
  auto mix = [a](int t, int b) { return static_cast<int>(t * a + b * (1 - a) + 0.5); };
  return QColor(mix(top.red(), base.red()), mix(top.green(), base.green()), mix(top.blue(), base.blue()));
}

// Mouse events straight to the widget, with the held buttons spelled out.
inline void sendMouse(QWidget* widget, QEvent::Type type, QPointF position, Qt::MouseButtons held = Qt::LeftButton) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, position, widget->mapToGlobal(position), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

inline void press(QWidget* widget, QPointF at) { sendMouse(widget, QEvent::MouseButtonPress, at); }
inline void drag(QWidget* widget, QPointF to) { sendMouse(widget, QEvent::MouseMove, to); }
inline void release(QWidget* widget, QPointF at) { sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton); }
inline void click(QWidget* widget, QPointF at) {
  press(widget, at);
  release(widget, at);
}

}  // namespace pelmora::testing
