/*
 * Fills its whole rectangle with the kit's line colour; its one-pixel height comes from the size
 * hints and the fixed vertical policy.
 */
#include "desktop/kit/TamselDivider.h"

#include "desktop/kit/Tamsel.h"

#include <QPainter>

namespace pelmora {

TamselDivider::TamselDivider(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TamselDivider::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Tamsel::line());
}

}  // namespace pelmora
