#include "desktop/kit/TamselListRow.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace pelmora {

namespace {
constexpr qreal kSide = 14;
constexpr qreal kVertical = 11;
constexpr qreal kLineGap = 2;
constexpr qreal kValueGap = 8;
}  // namespace

TamselListRow::TamselListRow(const QString& title, const std::optional<QString>& subtitle,
                             const std::optional<QString>& value, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), title_(title), subtitle_(subtitle), value_(value), onTap_(std::move(onTap)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  if (value_) {
    valueWidth_ = std::ceil(TamselLabel::textWidth(*value_, valueFont())) + 2;
  }
  if (onTap_) {
    setCursor(Qt::PointingHandCursor);
    TamselFocus::makeTabStop(this);
  }
}

void TamselListRow::setContent(const QString& title, const std::optional<QString>& subtitle,
                               const std::optional<QString>& value, std::function<void()> onTap) {
  tracking_ = false;
  const bool sameTexts = title == title_ && subtitle == subtitle_ && value == value_;
  onTap_ = std::move(onTap);
  if (onTap_) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
  if (sameTexts) {
    return;
  }
  const bool sameHeight = subtitle.has_value() == subtitle_.has_value();
  title_ = title;
  subtitle_ = subtitle;
  value_ = value;
  valueWidth_ = value_ ? std::ceil(TamselLabel::textWidth(*value_, valueFont())) + 2 : 0;
  sizeHint_ = QSize();
  if (!sameHeight) {
    updateGeometry();
  }
  update();
  TamselAccessible::announceNameChange(this);
}

int TamselListRow::heightFor(bool hasSubtitle) {
  qreal textHeight = std::ceil(TamselLabel::lineHeight(titleFont()));
  if (hasSubtitle) {
    textHeight += kLineGap + std::ceil(TamselLabel::lineHeight(subtitleFont()));
  }
  return static_cast<int>(kVertical + textHeight + kVertical);
}

TamselList::Source TamselListRow::source(int count, bool tappable, std::function<bool(int)> hasSubtitle,
                                         std::function<Content(int)> content) {
  const int plain = heightFor(false);
  const int twoLines = heightFor(true);
  return TamselList::Source{count,
                            [plain, twoLines, hasSubtitle = std::move(hasSubtitle)](int index) {
                              return hasSubtitle(index) ? twoLines : plain;
                            },
                            [tappable]() -> QWidget* {
                              // A tappable row is made with an action so it becomes a Tab stop; binding brings the real
                              // one.
                              return tappable ? new TamselListRow(QString(), std::nullopt, std::nullopt, [] {})
                                              : new TamselListRow(QString());
                            },
                            [content = std::move(content)](QWidget* widget, int index) {
                              Content row = content(index);
                              static_cast<TamselListRow*>(widget)->setContent(row.title, row.subtitle, row.value,
                                                                              std::move(row.onTap));
                            }};
}

TamselTextFont TamselListRow::titleFont() { return TamselFont::system(15, QFont::DemiBold); }

TamselTextFont TamselListRow::subtitleFont() { return TamselFont::system(13); }

TamselTextFont TamselListRow::valueFont() { return TamselFont::monospacedDigits(15); }

qreal TamselListRow::textColumnRight() const {
  const qreal right = width() - kSide;
  return value_ ? right - valueWidth_ - kValueGap : right;
}

QRectF TamselListRow::titleRect() const {
  const qreal height = std::ceil(TamselLabel::lineHeight(titleFont()));
  return QRectF(kSide, kVertical, std::max<qreal>(0, textColumnRight() - kSide), height);
}

QRectF TamselListRow::subtitleRect() const {
  if (!subtitle_) {
    return {};
  }
  const QRectF title = titleRect();
  const qreal height = std::ceil(TamselLabel::lineHeight(subtitleFont()));
  return QRectF(kSide, title.bottom() + kLineGap, title.width(), height);
}

QRectF TamselListRow::valueRect() const {
  if (!value_) {
    return {};
  }
  const qreal lineHeight = std::ceil(TamselLabel::lineHeight(valueFont()));
  return QRectF(width() - kSide - valueWidth_, (height() - lineHeight) / 2, valueWidth_, lineHeight);
}

QString TamselListRow::displayedTitle() const { return TamselLabel::elided(title_, titleFont(), titleRect().width()); }

QSize TamselListRow::sizeHint() const {
  if (!sizeHint_.isEmpty()) {
    return sizeHint_;
  }
  qreal textWidth = std::ceil(TamselLabel::textWidth(title_, titleFont()));
  if (subtitle_) {
    textWidth = std::max(textWidth, std::ceil(TamselLabel::textWidth(*subtitle_, subtitleFont())));
  }
  const qreal valuePart = value_ ? kValueGap + valueWidth_ : 0;
  sizeHint_ = QSize(static_cast<int>(kSide + textWidth + valuePart + kSide), heightFor(subtitle_.has_value()));
  return sizeHint_;
}

QSize TamselListRow::minimumSizeHint() const {
  const qreal valuePart = value_ ? kValueGap + valueWidth_ : 0;
  return QSize(static_cast<int>(2 * kSide + valuePart), sizeHint().height());
}

void TamselListRow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  TamselLabel::drawLine(painter, titleRect(), title_, titleFont(), Tamsel::ink(), Qt::AlignLeft);
  if (subtitle_) {
    TamselLabel::drawLine(painter, subtitleRect(), *subtitle_, subtitleFont(), Tamsel::muted(), Qt::AlignLeft);
  }
  if (value_) {
    TamselLabel::drawLine(painter, valueRect(), *value_, valueFont(), Tamsel::inkSoft(), Qt::AlignLeft);
  }
  // Inset, so the list's rounded corners and hairlines never cut it.
  TamselFocus::paintRingIfFocused(painter, *this, QRectF(rect()).adjusted(3, 3, -3, -3), 4);
}

bool TamselListRow::accessiblePress() {
  if (!onTap_) {
    return false;
  }
  const auto handler = onTap_;
  handler();
  return true;
}

bool TamselListRow::beginPress() {
  if (!onTap_ || !isEnabled()) {
    return false;
  }
  tracking_ = true;
  return true;
}

void TamselListRow::endPress(bool inside) {
  if (!onTap_ || !tracking_) {
    return;
  }
  tracking_ = false;
  if (inside && isEnabled()) {
    const auto handler = onTap_;
    handler();
  }
}

void TamselListRow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !beginPress()) {
    event->ignore();
  }
}

void TamselListRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !tracking_) {
    event->ignore();
    return;
  }
  endPress(rect().contains(event->position().toPoint()));
}

void TamselListRow::keyPressEvent(QKeyEvent* event) {
  const bool handled = onTap_ && TamselFocus::pressKey(
                                     event, [this] { return beginPress(); }, [this](bool inside) { endPress(inside); });
  if (!handled) {
    QWidget::keyPressEvent(event);
  }
}

void TamselListRow::keyReleaseEvent(QKeyEvent* event) {
  if (!onTap_ || !TamselFocus::releaseKey(event, [this](bool inside) { endPress(inside); })) {
    QWidget::keyReleaseEvent(event);
  }
}

void TamselListRow::focusOutEvent(QFocusEvent* event) {
  tracking_ = false;
  QWidget::focusOutEvent(event);
}

}  // namespace pelmora
