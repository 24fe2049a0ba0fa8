/*
 * Lays out, paints and drives the base of check boxes and radio buttons. The size hint and
 * paintEvent share one layout: the mark square at the left, then the optional label. Every value
 * change goes through click(), reached from the press helper on mouse-down or Space and from
 * assistive presses. Subclasses supply the clicked value, the mark drawing and the focus-ring
 * radius.
 */
#include "desktop/kit/TamselChoiceMark.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPress.h"

#include <QPainter>

#include <cmath>

namespace pelmora {

namespace {
constexpr qreal kMark = 20;
constexpr qreal kLabelGap = 8;
}  // namespace

TamselChoiceMark::TamselChoiceMark(bool isOn, std::optional<QString> label, std::function<void(bool)> onChange,
                                   QWidget* parent)
    : QWidget(parent),
      isOn_(isOn),
      label_(std::move(label)),
      onChange_(std::move(onChange)),
      press_(new TamselPress(
          this, [this] { click(); }, TamselPress::Keys::spaceOnly, TamselPress::Acts::onPress)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  TamselFocus::makeTabStop(this);
}

TamselTextFont TamselChoiceMark::labelFont() { return TamselFont::system(16); }

QSize TamselChoiceMark::sizeHint() const {
  if (!label_) {
    return QSize(static_cast<int>(kMark), static_cast<int>(kMark));
  }
  // For example, a label measuring 60.3 px asks for ceil(60.3 + 8 + 20) = 89 px.
  const qreal width = std::ceil(TamselLabel::textWidth(*label_, labelFont()) + kLabelGap + kMark);
  return QSize(static_cast<int>(width), static_cast<int>(kMark));
}

QString TamselChoiceMark::accessibleLabel() const { return label_.value_or(QString()); }

bool TamselChoiceMark::click() {
  const std::optional<bool> next = clickedValue();
  if (!next) {
    return false;
  }
  // When the owner keeps the value, nothing is stored, redrawn or announced here; the callback
  // only asks for the change.
  if (!ownerSetsValue_) {
    isOn_ = *next;
    update();
    announceCheckedChange(this);
  }
  if (onChange_) {
    // The copy keeps the callable alive even if the callback replaces onChange_ through
    // setOnChange while it runs.
    const auto handler = onChange_;
    handler(*next);
  }
  return true;
}

bool TamselChoiceMark::accessiblePress() { return press_->tap(); }

void TamselChoiceMark::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal middle = height() / 2.0;
  // The square is centred vertically: in a 30 px tall widget it spans y 5 to 25.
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
