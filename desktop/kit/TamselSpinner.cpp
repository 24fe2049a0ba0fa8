/*
 * Draws twelve spokes around the widget's centre and moves a phase on by one every 80 ms.
 * showEvent starts the timer and hideEvent stops it, so ticks arrive only while the spinner is
 * shown. Each tick repaints, and the spoke whose index equals the phase is drawn darkest.
 */
#include "desktop/kit/TamselSpinner.h"

#include "desktop/kit/Tamsel.h"

#include <QPainter>
#include <QTimerEvent>

namespace pelmora {

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMs = 80;
}  // namespace

TamselSpinner::TamselSpinner(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString TamselSpinner::accessibleLabel() const { return tr("Loading"); }

void TamselSpinner::showEvent(QShowEvent* event) {
  timer_.start(kStepMs, this);
  QWidget::showEvent(event);
}

void TamselSpinner::hideEvent(QHideEvent* event) {
  timer_.stop();
  QWidget::hideEvent(event);
}

void TamselSpinner::timerEvent(QTimerEvent* event) {
  // Timers other than this spinner's own pass through to QWidget untouched.
  if (event->timerId() != timer_.timerId()) {
    QWidget::timerEvent(event);
    return;
  }
  // The phase wraps within 0..11, matching the spoke indices.
  phase_ = (phase_ + 1) % kSpokes;
  update();
}

void TamselSpinner::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The smaller side keeps the spokes inside a non-square widget; at 32x32, outer is 15, inner 7.5
  // and thickness about 2.9.
  const qreal side = std::min(width(), height());
  painter.translate(width() / 2.0, height() / 2.0);
  const qreal outer = side / 2 - 1;
  const qreal inner = outer * 0.5;
  const qreal thickness = side / 11;
  for (int i = 0; i < kSpokes; ++i) {
    // The spoke at the head is darkest; the ones behind it fade.
    const int age = (phase_ - i + kSpokes) % kSpokes;
    QColor spoke = Tamsel::inkSoft();
    // Alpha falls by 0.07 per step of age: with phase 3, spoke 3 has age 0 (alpha 1.0), spoke 2
    // age 1 (0.93), and spoke 4 age 11 (0.23).
    spoke.setAlphaF(static_cast<float>(1.0 - age * 0.07));
    painter.save();
    painter.rotate(i * 360.0 / kSpokes);
    painter.setPen(QPen(spoke, thickness, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, -inner), QPointF(0, -outer));
    painter.restore();
  }
}

}  // namespace pelmora
