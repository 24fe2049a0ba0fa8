#include "desktop/screens/groceries/GroceryRowView.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselCheckbox.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPress.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pelmora {

namespace {
constexpr qreal kSide = 14;
constexpr qreal kVertical = 11;
constexpr qreal kMarkGap = 10;
constexpr qreal kQuantityGap = 8;
constexpr qreal kCheckboxMargin = 8;
}  // namespace

GroceryRowView::GroceryRowView(const GroceryRow& row, ItemAction onToggle, ItemAction onTapRow, QWidget* parent)
    : QWidget(parent),
      row_(row),
      kept_(row.sending ? !row.checked : row.checked),
      name_(QString::fromStdString(row.name)),
      quantity_(QString::fromStdString(row.quantityLabel)),
      onToggle_(std::move(onToggle)),
      onTapRow_(std::move(onTapRow)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The mark is the core's: a click asks it to check or clear the item, and the box shows what the
  // row is given next (setRow), never a value of its own.
  checkbox_ = new TamselCheckbox(
      row.checked, std::nullopt, [this](bool) { toggle(); }, this);
  checkbox_->leaveValueToOwner();
  checkbox_->setToldValue(kept_);
  checkbox_->setAccessibleName(name_);
  // Space is the check box's key on the row too; Return opens the item.
  press_ = new TamselPress(this,
                           onTapRow_ ? std::function<void()>([this] {
                             // Copies: the handler may show another item in this row.
                             const auto handler = onTapRow_;
                             const std::string id = row_.id;
                             handler(id);
                           })
                                     : std::function<void()>(),
                           TamselPress::Keys::returnOnly);
  // Near the check box a slightly missed click opens nothing.
  press_->setPressArea([this](QPointF at) { return !checkboxZone().contains(at); });
  if (onTapRow_) {
    setCursor(Qt::PointingHandCursor);
    TamselFocus::makeTabStop(this);
  }
  measure();
}

void GroceryRowView::setRow(const GroceryRow& row) {
  if (row == row_) {
    return;
  }
  // Another item in this row (the one under it was deleted): its mark is not a change of the
  // item the keyboard was on, and a reader that stays on the row never hears the new name.
  const bool anotherItem = row.id != row_.id;
  const bool renamed = row.name != row_.name || row.quantityLabel != row_.quantityLabel;
  const bool wasKept = kept_;
  kept_ = keptFor(row);
  // Told once the service kept it: a mark only sent claims nothing, and one taken back was never
  // told as made.
  const bool checkChanged = kept_ != wasKept && !anotherItem;
  row_ = row;
  if (checkbox_ != nullptr) {
    checkbox_->setToldValue(kept_);
    if (checkbox_->isOn() != row.checked) {
      checkbox_->setOn(row.checked);
      checkbox_->update();
    }
  }
  if (checkChanged) {
    // Told by whichever of the two has the keyboard: the row (Space) or its box.
    TamselAccessible::announceCheckedChange(this);
    if (checkbox_ != nullptr) {
      TamselAccessible::announceCheckedChange(checkbox_);
    }
  }
  name_ = QString::fromStdString(row.name);
  quantity_ = QString::fromStdString(row.quantityLabel);
  measure();
  update();
  if (renamed) {
    checkbox_->setAccessibleName(name_);
    TamselAccessible::announceNameChange(this);
  }
  if (anotherItem && hasKeyboard()) TamselLabel::speak(window(), spokenWhole());
}

bool GroceryRowView::keptFor(const GroceryRow& row) const {
  if (!row.sending) return row.checked;
  // Sent from this row: the mark kept is the one before. Another item comes in sent after one press.
  return row.id == row_.id ? kept_ : !row.checked;
}

bool GroceryRowView::hasKeyboard() const { return hasFocus() || (checkbox_ != nullptr && checkbox_->hasFocus()); }

QString GroceryRowView::spokenWhole() const {
  QString spoken = name_;
  if (!quantity_.isEmpty()) spoken += QStringLiteral(", ") + quantity_;
  return spoken + (kept_ ? QStringLiteral(", checked") : QStringLiteral(", not checked"));
}

void GroceryRowView::measure() {
  nameWidth_ = std::ceil(TamselLabel::textWidth(name_, nameFont(row_.checked)));
  quantityWidth_ = quantity_.isEmpty() ? 0 : std::ceil(TamselLabel::textWidth(quantity_, quantityFont())) + 2;
}

TamselTextFont GroceryRowView::nameFont(bool checked) {
  TamselTextFont font = TamselFont::system(15, QFont::Medium);
  font.font.setStrikeOut(checked);
  return font;
}

TamselTextFont GroceryRowView::quantityFont() { return TamselFont::monospacedDigits(13); }

QRectF GroceryRowView::quantityRect() const {
  if (quantity_.isEmpty()) {
    return {};
  }
  const qreal lineHeight = std::ceil(TamselLabel::lineHeight(quantityFont()));
  return QRectF(width() - kSide - quantityWidth_, (height() - lineHeight) / 2, quantityWidth_, lineHeight);
}

QRectF GroceryRowView::nameRect() const {
  const qreal left = (checkbox_ != nullptr ? checkbox_->geometry().right() + 1 : kSide) + kMarkGap;
  const qreal right = quantity_.isEmpty() ? width() - kSide : quantityRect().left() - kQuantityGap;
  const qreal lineHeight = std::ceil(TamselLabel::lineHeight(nameFont(row_.checked)));
  return QRectF(left, (height() - lineHeight) / 2, std::max<qreal>(0, std::min(nameWidth_, right - left)), lineHeight);
}

QRectF GroceryRowView::checkboxZone() const {
  if (checkbox_ == nullptr) {
    return {};
  }
  return QRectF(checkbox_->geometry()).adjusted(-kCheckboxMargin, -kCheckboxMargin, kCheckboxMargin, kCheckboxMargin);
}

QSize GroceryRowView::sizeHint() const {
  const QSize mark = checkbox_ != nullptr ? checkbox_->sizeHint() : QSize();
  const qreal nameHeight = std::ceil(TamselLabel::lineHeight(nameFont(row_.checked)));
  const qreal content = std::max<qreal>(mark.height(), nameHeight);
  const qreal quantityPart = quantity_.isEmpty() ? 0 : kQuantityGap + quantityWidth_ + kSide;
  return QSize(static_cast<int>(kSide + mark.width() + kMarkGap + nameWidth_ + quantityPart),
               static_cast<int>(kVertical + content + kVertical));
}

QSize GroceryRowView::minimumSizeHint() const { return QSize(static_cast<int>(2 * kSide + 20), sizeHint().height()); }

void GroceryRowView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (checkbox_ == nullptr) {
    return;
  }
  const QSize mark = checkbox_->sizeHint();
  checkbox_->setGeometry(static_cast<int>(kSide), (height() - mark.height()) / 2, mark.width(), mark.height());
}

void GroceryRowView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QColor& nameColor = row_.checked ? Tamsel::muted() : Tamsel::ink();
  TamselLabel::drawLine(painter, nameRect(), name_, nameFont(row_.checked), nameColor, Qt::AlignLeft);
  if (!quantity_.isEmpty()) {
    TamselLabel::drawLine(painter, quantityRect(), quantity_, quantityFont(), Tamsel::muted(), Qt::AlignLeft);
  }
  // Inset, so the list's rounded corners and hairlines never cut it.
  TamselFocus::paintRingIfFocused(painter, *this, QRectF(rect()).adjusted(3, 3, -3, -3), 4);
}

QString GroceryRowView::accessibleLabel() const { return name_; }

QString GroceryRowView::accessibleValue() const { return quantity_; }

bool GroceryRowView::accessiblePress() { return press_->tap(); }

bool GroceryRowView::accessibleToggle() {
  if (checkbox_ == nullptr || !checkbox_->isEnabled()) return false;
  toggle();
  return true;
}

void GroceryRowView::toggle() {
  if (!onToggle_) return;
  // Copies: the handler may show another item in this row.
  const auto handler = onToggle_;
  const std::string id = row_.id;
  handler(id);
}

void GroceryRowView::keyPressEvent(QKeyEvent* event) {
  // Keys the check box passes on arrive here too.
  if (TamselFocus::isSpace(event) && hasFocus()) {
    if (!event->isAutoRepeat()) accessibleToggle();
    return;
  }
  const bool across = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
  if (!across || TamselFocus::arrowStep(event) == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  // The check box sits at the leading end, the item after it: an arrow goes to the one on its side
  // and stops there, so the keyboard never drops out of the row.
  QWidget* landing = event->key() == Qt::Key_Left ? static_cast<QWidget*>(checkbox_.data()) : this;
  if (landing != nullptr && (landing->focusPolicy() & Qt::TabFocus) != 0 && !landing->hasFocus()) {
    TamselFocus::moveByKey(landing);
  }
}

}  // namespace pelmora
