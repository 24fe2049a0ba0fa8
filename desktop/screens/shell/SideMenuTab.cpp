/*
 * Draws and drives one side-menu tab: a symbol and title in a row over a rounded face that is
 * painted selected, hovered or plain, with a focus ring while it has the keyboard. A mouse press,
 * Space or Return (through the TamselPress made in the constructor) and a screen reader's press
 * all end in fire. Hover only recolours an unselected tab, because whether the tab is selected is
 * fixed when it is made.
 */
#include "desktop/screens/shell/SideMenuTab.h"

#include "desktop/kit/SymbolView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"
#include "desktop/kit/TamselPress.h"

#include <QHBoxLayout>
#include <QPainter>

namespace pelmora {
namespace {

// Shared by the face and the focus ring, so the ring follows the face's corners.
constexpr qreal kCornerRadius = 9;

// White when lit (selected, or hovered), the rail's glyph colour otherwise.
const QColor& textColor(bool lit) { return lit ? TamselShade::white() : Tamsel::railGlyph(); }

}  // namespace

SideMenuTab::SideMenuTab(const MenuItemVm& item, bool selected, std::function<void()> onClick, QWidget* parent)
    : QWidget(parent),
      onClick_(std::move(onClick)),
      selected_(selected),
      icon_(new SymbolView(QString::fromStdString(item.icon), SymbolStyle{15, QFont::Medium, textColor(selected)})),
      label_(new TamselLabel(QString::fromStdString(item.title), TamselFont::system(13.5, QFont::DemiBold),
                             textColor(selected))),
      press_(new TamselPress(
          this, [this] { fire(); }, TamselPress::Keys::spaceAndReturn, TamselPress::Acts::onPress)) {
  const QString title = QString::fromStdString(item.title);
  // The object name comes from the lowered title, so a title of "Chores" gives "tab.chores".
  setObjectName("tab." + title.toLower());
  setFixedHeight(kHeight);
  TamselFocus::makeTabStop(this);
  icon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Icon and label never take the mouse: a press anywhere on the tab is the tab's.
  icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 0, 12, 0);
  row->setSpacing(11);
  row->addWidget(icon_, 0, Qt::AlignVCenter);
  row->addWidget(label_, 1, Qt::AlignVCenter);
}

// The height stays kHeight whatever the row suggests; only the width comes from the contents.
QSize SideMenuTab::sizeHint() const { return {QWidget::sizeHint().width(), kHeight}; }

QString SideMenuTab::accessibleLabel() const { return label_->text(); }

bool SideMenuTab::accessiblePress() {
  fire();
  return true;
}

void SideMenuTab::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bounds = QRectF(rect());
  const QPainterPath face = TamselPaint::roundedRect(bounds, kCornerRadius);
  // The selected gradient fills the whole rectangle but is clipped to the rounded path, so the
  // corners stay clear.
  if (selected_) {
    painter.save();
    painter.setClipPath(face);
    painter.fillRect(bounds, TamselPaint::vertical(bounds, Tamsel::selectFace()));
    painter.restore();
  } else if (hovering_) {
    painter.fillPath(face, TamselShade::withAlpha(TamselShade::white(), 0.07));
  }
  TamselFocus::paintRingIfFocused(painter, *this, bounds, kCornerRadius);
}

void SideMenuTab::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  setHovering(true);
}

void SideMenuTab::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  setHovering(false);
}

void SideMenuTab::setHovering(bool hovering) {
  // A selected tab keeps its lit colours, and an enter or leave that changes nothing skips the
  // recolour and repaint.
  if (selected_ || hovering_ == hovering) return;
  hovering_ = hovering;
  label_->setTextColor(textColor(hovering));
  icon_->setTint(textColor(hovering));
  update();
}

void SideMenuTab::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Repaint so paintRingIfFocused adds or drops the ring.
  update();
}

void SideMenuTab::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void SideMenuTab::fire() {
  // The click usually renders the menu anew, which replaces this tab: keep the callback alive
  // for the length of the call.
  auto onClick = onClick_;
  if (onClick) onClick();
}

}  // namespace pelmora
