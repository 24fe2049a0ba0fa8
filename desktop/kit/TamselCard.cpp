#include "desktop/kit/TamselCard.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselDecoration.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselPaint.h"
#include "desktop/kit/TamselShadow.h"

#include <QEvent>
#include <QPainter>

namespace pelmora {

namespace {

int shadowReach() { return TamselShadow::reach(TamselCard::kShadowBlur); }

// The shadow around the card's rectangle, which sits `reach` inside the decoration's bounds.
void paintShadow(QPainter& painter, const QRect& bounds) {
  const int reach = shadowReach();
  const QRectF card =
      QRectF(bounds).adjusted(reach, reach - TamselCard::kShadowOffset, -reach, -reach - TamselCard::kShadowOffset);
  TamselShadow::paint(painter, card, TamselCard::kRadius, TamselShade::withAlpha(TamselShade::black(), 0.1),
                      TamselCard::kShadowBlur, QPointF(0, TamselCard::kShadowOffset), true);
}

}  // namespace

TamselCard::TamselCard(int padding, QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
  if (content_ != nullptr) {
    content_->setParent(this);
    pinEdges(content_, this, padding);
  }
  followParent();
}

TamselCard::~TamselCard() { delete shadow_.data(); }

void TamselCard::followParent() {
  QWidget* parent = parentWidget();
  if (parent == nullptr || isWindow()) {
    delete shadow_.data();
    return;
  }
  if (shadow_ == nullptr) {
    shadow_ = new TamselDecoration(&paintShadow, parent);
  } else if (shadow_->parentWidget() != parent) {
    shadow_->setParent(parent);
  }
  // Shown again by the card's next show event, which also comes when the parent shows it.
  shadow_->setVisible(isVisible());
  placeShadow();
}

void TamselCard::placeShadow() {
  if (shadow_ == nullptr) {
    return;
  }
  const int reach = shadowReach();
  const int offset = static_cast<int>(kShadowOffset);
  shadow_->setGeometry(geometry().adjusted(-reach, -reach + offset, reach, reach + offset));
  shadow_->stackUnder(this);
}

bool TamselCard::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::ParentChange:
      followParent();
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
      placeShadow();
      break;
    case QEvent::Show:
    case QEvent::HideToParent:
      if (shadow_ != nullptr) {
        shadow_->setVisible(event->type() == QEvent::Show);
        placeShadow();
      }
      break;
    default:
      break;
  }
  return handled;
}

void TamselCard::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  TamselPaint::panel(painter, QRectF(rect()), kRadius, Tamsel::panel(), Tamsel::line());
  // A card the keyboard stops at (setReading): its content is inset by the padding, so the ring
  // along its edge shows.
  TamselFocus::paintRingIfFocused(painter, *this, QRectF(rect()), kRadius);
}

}  // namespace pelmora
