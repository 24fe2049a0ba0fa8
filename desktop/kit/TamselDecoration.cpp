/*
 * Hands painting to a function supplied by the caller, inside a widget that takes no clicks, focus
 * or background.
 */
#include "desktop/kit/TamselDecoration.h"

#include <QPainter>

namespace pelmora {

TamselDecoration::TamselDecoration(Paint paint, QWidget* parent) : QWidget(parent), paint_(std::move(paint)) {
  // Clicks fall through to whatever lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
}

void TamselDecoration::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  paint_(painter, rect());
}

}  // namespace pelmora
