/*
 * Handles arrow keys and drawing for the radio button. An arrow key collects the sibling radios
 * under the same parent, steps from this one to its neighbour, then focuses and clicks that
 * neighbour. Painting draws a plain ringed circle when the radio is off, and a gradient-filled
 * circle with a white dot when it is on.
 */
#include "desktop/kit/TamselRadio.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselPaint.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace pelmora {

void TamselRadio::keyPressEvent(QKeyEvent* event) {
  const int step = TamselFocus::arrowStep(event);
  if (step == 0 || parentWidget() == nullptr) {
    TamselChoiceMark::keyPressEvent(event);
    return;
  }
  std::vector<TamselRadio*> group;
  for (QObject* sibling : parentWidget()->children()) {
    auto* radio = qobject_cast<TamselRadio*>(sibling);
    // This radio is always kept, even when disabled or hidden, so the find below always locates
    // it; the other disabled or hidden radios are skipped.
    if (radio != nullptr && (radio == this || (radio->isEnabled() && radio->isVisibleTo(parentWidget())))) {
      group.push_back(radio);
    }
  }
  const auto here = std::find(group.begin(), group.end(), this) - group.begin();
  const auto next = here + step;
  // The ends stop the arrows rather than wrapping round.
  if (next < 0 || next >= static_cast<qsizetype>(group.size())) {
    return;
  }
  TamselRadio* target = group[static_cast<size_t>(next)];
  TamselFocus::moveByKey(target);
  target->click();
}

void TamselRadio::paintMark(QPainter& painter, const QRectF& square) const {
  QPainterPath circle;
  circle.addEllipse(square.adjusted(0.5, 0.5, -0.5, -0.5));
  if (!isOn()) {
    painter.fillPath(circle, TamselShade::white());
    painter.strokePath(circle, QPen(Tamsel::inputLine(), 1));
    return;
  }
  painter.save();
  // Clipping to the circle keeps the square gradient fill inside the round mark.
  painter.setClipPath(circle);
  painter.fillRect(square, TamselPaint::vertical(square, Tamsel::selectFace()));
  painter.restore();
  painter.strokePath(circle, QPen(Tamsel::selectLine(), 1));
  const QPointF centre = square.center();
  painter.setPen(Qt::NoPen);
  painter.setBrush(TamselShade::white());
  painter.drawEllipse(centre, 3.5, 3.5);
}

}  // namespace pelmora
