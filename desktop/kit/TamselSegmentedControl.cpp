#include "desktop/kit/TamselSegmentedControl.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"
#include "desktop/kit/TamselPress.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace pelmora {

TamselSegmentedControl::TamselSegmentedControl(const QStringList& segments, int selection,
                                               std::function<void(int)> onChange, QWidget* parent)
    : QWidget(parent), segments_(segments), selection_(selection), onChange_(std::move(onChange)) {
  // The mouse chooses the segment under it; the keys are the arrows (below).
  press_ = new TamselPress(
      this, [this] { choose(segmentIndex(press_->pressedAt().x(), width(), static_cast<int>(segments_.size()))); },
      TamselPress::Keys::none, TamselPress::Acts::onPress);
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  TamselFocus::makeTabStop(this);
}

int TamselSegmentedControl::segmentIndex(qreal x, qreal width, int count) {
  if (count <= 0) {
    return -1;
  }
  // Written so that a zero width or a pointer outside the control still lands on a segment.
  const qreal position = width > 0 ? x / (width / count) : 0;
  if (!(position >= 1)) {
    return 0;
  }
  if (position >= count - 1) {
    return count - 1;
  }
  return static_cast<int>(std::trunc(position));
}

QSize TamselSegmentedControl::sizeHint() const { return QSize(0, 32); }

QString TamselSegmentedControl::accessibleLabel() const {
  const QString chosen = accessibleValue();
  return chosen.isEmpty() ? accessibleDescription() : chosen;
}

QString TamselSegmentedControl::accessibleValue() const {
  return selection_ >= 0 && selection_ < segments_.size() ? segments_.at(selection_) : QString();
}

QString TamselSegmentedControl::accessibleDescription() const { return segments_.join(QStringLiteral(", ")); }

QString TamselSegmentedControl::accessiblePartLabel(int index) const {
  return index >= 0 && index < segments_.size() ? segments_.at(index) : QString();
}

QRect TamselSegmentedControl::accessiblePartRect(int index) const {
  const auto count = segments_.size();
  if (index < 0 || index >= count) {
    return {};
  }
  const qreal w = static_cast<qreal>(width()) / static_cast<qreal>(count);
  return QRectF(index * w, 0, w, height()).toAlignedRect();
}

bool TamselSegmentedControl::accessiblePartPress(int index) {
  if (!isEnabled() || index < 0 || index >= segments_.size()) {
    return false;
  }
  choose(index);
  return true;
}

bool TamselSegmentedControl::choose(int index) {
  if (index < 0 || index == selection_) {
    return false;
  }
  selection_ = index;
  update();
  // With the keyboard on the control, a reader moves to the segment now chosen and speaks it.
  announcePartFocus(this, index);
  if (onChange_) {
    const auto handler = onChange_;
    handler(index);
  }
  return true;
}

void TamselSegmentedControl::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The keyboard is on the chosen segment, as on a tab bar's current tab. Told once Qt has told of
  // the control itself (after this handler), or a reader would take the control's word as its last.
  QTimer::singleShot(0, this, [this] {
    if (selection_ >= 0 && selection_ < segments_.size()) announcePartFocus(this, selection_);
  });
}

void TamselSegmentedControl::keyPressEvent(QKeyEvent* event) {
  const int step = TamselFocus::arrowStep(event);
  if (step == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  const int last = static_cast<int>(segments_.size()) - 1;
  if (!isEnabled() || last < 0) {
    return;
  }
  // A selection outside the segments (the owner may set any index) steps in from the near end.
  const int from = std::clamp(selection_, -1, last + 1);
  const int target = from + step;
  if (target >= 0 && target <= last) {
    choose(target);
  }
}

void TamselSegmentedControl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bounds(rect());
  painter.fillPath(TamselPaint::roundedRect(bounds, 5), Tamsel::alt());
  const auto count = segments_.size();
  const qreal w = count > 0 ? bounds.width() / static_cast<qreal>(count) : 0;
  const TamselTextFont font = TamselFont::system(13, QFont::Medium);
  for (qsizetype i = 0; i < count; ++i) {
    const QRectF segment(static_cast<qreal>(i) * w, 0, w, bounds.height());
    const bool selected = i == selection_;
    if (selected) {
      const QRectF inset = segment.adjusted(2, 2, -2, -2);
      painter.save();
      painter.setClipPath(TamselPaint::roundedRect(inset, 3));
      painter.fillRect(inset, TamselPaint::vertical(inset, Tamsel::selectFace()));
      painter.restore();
    }
    TamselLabel::drawLine(painter, segment, segments_.at(i), font, selected ? TamselShade::white() : Tamsel::ink(),
                          Qt::AlignHCenter);
  }
  painter.setPen(QPen(Tamsel::inputLine(), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(TamselPaint::roundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 5));
  TamselFocus::paintRingIfFocused(painter, *this, bounds, 5);
}

}  // namespace pelmora
