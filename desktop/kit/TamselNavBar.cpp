/*
 * Builds a blue navigation bar with a centred title, an optional back button and an optional
 * trailing control, placed by hand in arrange, which runs on construction, on resize and on
 * children's layout requests. Every control derives from NavControl, a Tab stop whose TamselPress
 * fires its action on press for the mouse, Space and Return alike. The focus ring is painted by
 * the bar around the control, outside the control's own rect, so controls repaint that area of
 * their parent when their focus changes. Text buttons dim through an opacity effect while
 * disabled, and the avatar button swaps in a new centred avatar child when its initial changes.
 */
#include "desktop/kit/TamselNavBar.h"

#include "desktop/kit/SymbolView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselAvatar.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"
#include "desktop/kit/TamselPress.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace pelmora {

namespace {

constexpr int kBackInset = 12;
constexpr int kTrailingInset = 14;
// Room kept between the title and the controls at either end.
constexpr int kTitleClearance = 8;
constexpr int kGlossHeight = 16;
constexpr int kIconButtonSide = 28;
constexpr int kAvatarSide = 30;

// Object names take the form "nav." plus a suffix, such as "nav.back".
QString navIdentifier(const QString& suffix) { return QStringLiteral("nav.") + suffix; }

// The size a layout would give the widget if it had all the room it asks for.
QSize fixedSizeOf(QWidget* widget) {
  // Example: a size hint of 40×20 with a minimum size hint of 44×18 gives 44×20, then capped by
  // the maximum size.
  return widget->sizeHint()
      .expandedTo(widget->minimumSizeHint())
      .expandedTo(widget->minimumSize())
      .boundedTo(widget->maximumSize());
}

}  // namespace

TamselLabel* engravedWhite(const QString& text, qreal size, QFont::Weight weight, QWidget* parent) {
  // Not wrapped, so the label keeps the natural width of its text.
  auto* label = new TamselLabel(text, TamselFont::system(size, weight), TamselShade::white(), Qt::AlignLeft, false,
                                std::nullopt, parent);
  // Half a pixel down: an engraving, not a drop shadow.
  label->setEngraving({TamselShade::withAlpha(TamselShade::black(), 0.35), QPointF(0, 0.5)});
  return label;
}

NavControl::NavControl(QString label, std::function<void()> onClick, QWidget* parent)
    : QWidget(parent),
      label_(std::move(label)),
      onClick_(std::move(onClick)),
      // The mouse acts on the press, so the keyboard does too.
      press_(new TamselPress(
          this, [this] { fire(); }, TamselPress::Keys::spaceAndReturn, TamselPress::Acts::onPress)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  TamselFocus::makeTabStop(this);
}

bool NavControl::accessiblePress() {
  fire();
  return true;
}

void NavControl::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The ring lies outside this widget, so only a repaint of the parent's area redraws or erases
  // it.
  updateRing();
}

void NavControl::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  updateRing();
}

void NavControl::updateRing() {
  if (parentWidget() != nullptr) {
    // ringRect works on the control's geometry in its parent's coordinates, grown by 4 pixels on
    // each side.
    parentWidget()->update(TamselNavBar::ringRect(this));
  }
}

void NavControl::fire() {
  // A copy, so an action that closes the page holding this control still runs to its end.
  const std::function<void()> action = onClick_;
  if (action) {
    action();
  }
}

NavBackButton::NavBackButton(const QString& title, std::function<void()> onClick, QWidget* parent)
    : NavControl(title, std::move(onClick), parent) {
  setObjectName(navIdentifier(QStringLiteral("back")));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  row->addWidget(new SymbolView(QStringLiteral("chevron.backward"), {15, QFont::DemiBold, TamselShade::white()}), 0,
                 Qt::AlignVCenter);
  row->addWidget(engravedWhite(title, 16, QFont::Normal), 0, Qt::AlignVCenter);
  // SetFixedSize locks the control to its layout's size hint, which fixedSizeOf then reports to
  // the bar.
  row->setSizeConstraint(QLayout::SetFixedSize);
}

NavBarTextButton::NavBarTextButton(const QString& title, bool bold, std::function<void()> onClick, QWidget* parent)
    : NavControl(title, std::move(onClick), parent),
      title_(title),
      bold_(bold),
      label_(engravedWhite(title, 16, bold ? QFont::DemiBold : QFont::Normal)) {
  // The lowercased title forms the object name: a title of "Done" gives "nav.done".
  setObjectName(navIdentifier(title.toLower()));
  auto* fill = new QHBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(label_);
  fill->setSizeConstraint(QLayout::SetFixedSize);
}

bool NavBarTextButton::accessiblePress() {
  // A disabled button reports failure without running its action.
  if (!isEnabled()) {
    return false;
  }
  return NavControl::accessiblePress();
}

void NavBarTextButton::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    // The opacity effect follows the enabled state, and the changed-state set flags only
    // `disabled` to the screen reader.
    applyAlpha();
    QAccessible::State changed;
    changed.disabled = true;
    announceStateChange(this, changed);
  }
}

void NavBarTextButton::applyAlpha() {
  if (isEnabled()) {
    // Qt deletes the installed effect when another one, or null, is set, so no dimming effect
    // builds up across toggles.
    setGraphicsEffect(nullptr);
    return;
  }
  auto* dim = new QGraphicsOpacityEffect(this);
  dim->setOpacity(alphaValue());
  setGraphicsEffect(dim);
}

NavBarIconButton::NavBarIconButton(const QString& symbol, std::function<void()> onClick, QWidget* parent)
    : NavControl(symbol, std::move(onClick), parent), symbol_(symbol) {
  setObjectName(navIdentifier(symbol));
  setFixedSize(kIconButtonSide, kIconButtonSide);
  auto* centre = new QHBoxLayout(this);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->addWidget(new SymbolView(symbol, {18, QFont::DemiBold, TamselShade::white()}), 0, Qt::AlignCenter);
}

AvatarButton::AvatarButton(const QString& initial, std::function<void()> onClick, QWidget* parent)
    : NavControl(QStringLiteral("Account"), std::move(onClick), parent) {
  setObjectName(navIdentifier(QStringLiteral("avatar")));
  // Fixed at 30×30, so ringRect gives a 38×38 square and the bar draws a round ring.
  setFixedSize(kAvatarSide, kAvatarSide);
  mount(initial);
}

void AvatarButton::setInitial(const QString& text) {
  if (avatar_ != nullptr) {
    releaseLater(avatar_);
    avatar_ = nullptr;
  }
  mount(text);
}

void AvatarButton::mount(const QString& text) {
  // An empty initial shows "?".
  avatar_ = new TamselAvatar(text.isEmpty() ? QStringLiteral("?") : text, kAvatarSide, this);
  // Clicks pass through the avatar to the button's own press handling.
  avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
  const QSize side = fixedSizeOf(avatar_);
  // Centred in the button; an avatar larger than the button gets negative offsets and is clipped
  // evenly on both sides.
  avatar_->setGeometry((width() - side.width()) / 2, (height() - side.height()) / 2, side.width(), side.height());
  // A child added to a widget that is already shown stays hidden until it is shown explicitly.
  avatar_->show();
}

TamselNavBar::TamselNavBar(const QString& title, const std::optional<QString>& backTitle, std::function<void()> onBack,
                           QWidget* trailing, QWidget* parent)
    : QWidget(parent), title_(engravedWhite(title, 17, QFont::DemiBold, this)), trailing_(trailing) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // paintEvent fills every pixel, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A back button appears only when both a title and an action are given.
  if (backTitle && onBack) {
    back_ = new NavBackButton(*backTitle, std::move(onBack), this);
  }
  if (trailing_ != nullptr) {
    trailing_->setParent(this);
    // setParent hides a widget, so the trailing control is shown again.
    trailing_->show();
  }
  arrange();
}

QSize TamselNavBar::sizeHint() const {
  // No width of its own: the owner stretches it across the page.
  return {0, kHeight};
}

QSize TamselNavBar::minimumSizeHint() const { return sizeHint(); }

bool TamselNavBar::event(QEvent* event) {
  // A child whose natural size changed (a new avatar, a longer title) asks its parent for a
  // new layout; the bar places its few children by hand.
  if (event->type() == QEvent::LayoutRequest) {
    // Handled before the base class, so the new sizes are placed right away.
    arrange();
  }
  return QWidget::event(event);
}

void TamselNavBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

void TamselNavBar::arrange() {
  const int midY = height() / 2;
  int leadingEnd = 0;
  int trailingStart = width();
  if (back_ != nullptr) {
    const QSize size = fixedSizeOf(back_);
    back_->setGeometry(kBackInset, midY - size.height() / 2, size.width(), size.height());
    // leadingEnd is the back button's right edge; it stays 0 without one.
    leadingEnd = kBackInset + size.width();
  }
  if (trailing_ != nullptr) {
    const QSize size = fixedSizeOf(trailing_);
    trailingStart = width() - kTrailingInset - size.width();
    trailing_->setGeometry(trailingStart, midY - size.height() / 2, size.width(), size.height());
  }
  // The title stays centred on the bar; when it is too long for the room the controls leave on
  // both sides, it is cut at its tail rather than drawn under them.
  const int sideRoom = std::max(leadingEnd, width() - trailingStart) + kTitleClearance;
  // Never negative, so a crowded bar gives the title a width of 0.
  const int room = std::max(0, width() - 2 * sideRoom);
  const QSize natural = title_->sizeHint();
  const int titleWidth = std::min(natural.width(), room);
  // Vertically centred at its natural height; only the width is cut.
  title_->setGeometry((width() - titleWidth) / 2, midY - natural.height() / 2, titleWidth, natural.height());
}

QRect TamselNavBar::ringRect(const QWidget* control) {
  constexpr int kOutset = 4;
  // Grown by 4 on each side, so a square control keeps a square ring: 28 becomes 36.
  return control->geometry().adjusted(-kOutset, -kOutset, kOutset, kOutset);
}

void TamselNavBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRectF bounds(rect());
  painter.fillRect(bounds, TamselPaint::vertical(bounds, {Tamsel::navBlueMid(), Tamsel::navBlueBot()}));
  const QRectF gloss(0, 0, width(), kGlossHeight);
  // A white gloss fading from 16% to nothing over the top 16 pixels.
  painter.fillRect(gloss, TamselPaint::vertical(gloss, {TamselShade::withAlpha(TamselShade::white(), 0.16),
                                                        TamselShade::withAlpha(TamselShade::white(), 0)}));
  // A one-pixel bevel line along the bottom edge.
  painter.fillRect(QRectF(0, height() - 1, width(), 1), Tamsel::navBlueBevel());
  // Only the back button and the trailing control get rings; the title takes no focus.
  for (QWidget* control : {static_cast<QWidget*>(back_), trailing_.data()}) {
    if (control != nullptr && control->isVisible() && TamselFocus::showsRing(*control)) {
      // Round around the square icon and avatar buttons, rounded around text.
      const QRect ring = ringRect(control);
      const bool square = ring.width() == ring.height();
      // A square ring gets half its side as the radius, making a circle; text controls get corners
      // of 6.
      TamselFocus::paintRing(painter, QRectF(ring), square ? ring.width() / 2.0 : 6);
    }
  }
}

}  // namespace pelmora
