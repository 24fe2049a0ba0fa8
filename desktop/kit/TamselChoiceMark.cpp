#include "desktop/kit/TamselChoiceMark.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace pelmora {

namespace {
constexpr qreal kMark = 20;
constexpr qreal kLabelGap = 8;
}  // namespace

TamselChoiceMark::TamselChoiceMark(bool isOn, std::optional<QString> label, std::function<void(bool)> onChange,
                                   QWidget* parent)
    : QWidget(parent), isOn_(isOn), label_(std::move(label)), onChange_(std::move(onChange)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  TamselFocus::makeTabStop(this);
}

TamselTextFont TamselChoiceMark::labelFont() { return TamselFont::system(16); }

QSize TamselChoiceMark::sizeHint() const {
  if (!label_) {
    return QSize(static_cast<int>(kMark), static_cast<int>(kMark));
  }
  const qreal width = std::ceil(TamselLabel::textWidth(*label_, labelFont()) + kLabelGap + kMark);
  return QSize(static_cast<int>(width), static_cast<int>(kMark));
}

QString TamselChoiceMark::accessibleLabel() const { return label_.value_or(QString()); }

bool TamselChoiceMark::click() {
  const std::optional<bool> next = clickedValue();
  if (!next) {
    return false;
  }
  isOn_ = *next;
  update();
  announceStateChange(this);
  if (onChange_) {
    const auto handler = onChange_;
    handler(isOn_);
  }
  return true;
}

void TamselChoiceMark::mousePressEvent(QMouseEvent* event) {
  // Only the primary button acts; a context click must not change the value.
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  click();
}

void TamselChoiceMark::keyPressEvent(QKeyEvent* event) {
  if (!TamselFocus::actOnSpace(event, [this] { accessiblePress(); })) {
    QWidget::keyPressEvent(event);
  }
}

bool TamselChoiceMark::accessiblePress() {
  if (!isEnabled()) {
    return false;
  }
  click();
  return true;
}

void TamselChoiceMark::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal middle = height() / 2.0;
  const QRectF square(0, middle - kMark / 2, kMark, kMark);
  paintMark(painter, square);
  TamselFocus::paintRingIfFocused(painter, *this, square, focusRadius());
  if (label_) {
    const qreal left = kMark + kLabelGap;
    TamselLabel::drawLine(painter, QRectF(left, 0, width() - left, height()), *label_, labelFont(), Tamsel::ink(),
                          Qt::AlignLeft);
  }
}

}  // namespace pelmora
