/*
 * Draws a row's title, optional subtitle and optional value directly with TamselLabel helpers, in
 * rectangles worked out from fixed insets, font line heights and the value's measured width. Taps
 * go through a TamselPress child; whether it has an action decides the cursor and the accessible
 * press. source builds a TamselList source in three parts: row heights come from heightFor and the
 * subtitle flag alone, a factory makes blank rows that are always Tab stops, and a binder pushes
 * each entry's Content through setContent. setContent always replaces the tap action but
 * re-measures only when the texts change, and asks for new geometry only when the subtitle comes
 * or goes. sizeHint is cached until the texts change.
 */
#include "desktop/kit/TamselListRow.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPress.h"

#include <QPainter>
#include <QStringList>

#include <cmath>

namespace pelmora {

namespace {
// Inset from the left and right edges, for both the text column and the value.
constexpr qreal kSide = 14;
// Padding above the title and below the last line.
constexpr qreal kVertical = 11;
constexpr qreal kLineGap = 2;
// Gap between the text column and the value.
constexpr qreal kValueGap = 8;
}  // namespace

TamselListRow::TamselListRow(const QString& title, const std::optional<QString>& subtitle,
                             const std::optional<QString>& value, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), title_(title), subtitle_(subtitle), value_(value), press_(new TamselPress(this, {})) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Fixed height: the height comes from heightFor, never from the width.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  if (value_) {
    // Rounded up and padded by 2 pixels: a value measured at 37.3 gets 40.
    valueWidth_ = std::ceil(TamselLabel::textWidth(*value_, valueFont())) + 2;
  }
  if (onTap) {
    // Only a row with a tap action is a Tab stop here; rows made by source become Tab stops either
    // way.
    TamselFocus::makeTabStop(this);
  }
  setTap(std::move(onTap));
}

bool TamselListRow::isTappable() const { return press_->hasTap(); }

void TamselListRow::setTap(std::function<void()> onTap) {
  press_->setOnTap(std::move(onTap));
  if (isTappable()) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
}

void TamselListRow::setContent(const QString& title, const std::optional<QString>& subtitle,
                               const std::optional<QString>& value, std::function<void()> onTap) {
  const bool sameTexts = title == title_ && subtitle == subtitle_ && value == value_;
  // The tap action is replaced even when the texts match, since a recycled row serves another
  // entry.
  setTap(std::move(onTap));
  if (sameTexts) {
    return;
  }
  // Height depends only on whether there is a subtitle, so only that change needs a new layout.
  const bool sameHeight = subtitle.has_value() == subtitle_.has_value();
  title_ = title;
  subtitle_ = subtitle;
  value_ = value;
  valueWidth_ = value_ ? std::ceil(TamselLabel::textWidth(*value_, valueFont())) + 2 : 0;
  // An empty size marks the cache stale, so sizeHint measures again.
  sizeHint_ = QSize();
  if (!sameHeight) {
    updateGeometry();
  }
  update();
  // Announced on any text change, including changes to the subtitle or value only.
  TamselAccessible::announceNameChange(this);
}

int TamselListRow::heightFor(bool hasSubtitle) {
  // Example: a title line of 18.2 rounds to 19 and a subtitle line of 15.6 to 16, giving
  // 11+19+2+16+11 = 59, or 41 without a subtitle.
  qreal textHeight = std::ceil(TamselLabel::lineHeight(titleFont()));
  if (hasSubtitle) {
    textHeight += kLineGap + std::ceil(TamselLabel::lineHeight(subtitleFont()));
  }
  return static_cast<int>(kVertical + textHeight + kVertical);
}

TamselList::Source TamselListRow::source(int count, std::function<bool(int)> hasSubtitle,
                                         std::function<Content(int)> content) {
  // Both heights are measured once here, so the per-index height function only asks hasSubtitle.
  const int plain = heightFor(false);
  const int twoLines = heightFor(true);
  return TamselList::rows<TamselListRow>(
      count,
      [plain, twoLines, hasSubtitle = std::move(hasSubtitle)](int index) {
        return hasSubtitle(index) ? twoLines : plain;
      },
      [] {
        // A stop whether it taps or not: the keyboard reads a list by its rows.
        auto* row = new TamselListRow(QString());
        TamselFocus::makeTabStop(row);
        return row;
      },
      [content = std::move(content)](TamselListRow& row, int index) {
        Content shown = content(index);
        // The tap action is moved out of this per-call Content, not copied.
        row.setContent(shown.title, shown.subtitle, shown.value, std::move(shown.onTap));
      });
}

TamselTextFont TamselListRow::titleFont() { return TamselFont::system(15, QFont::DemiBold); }

TamselTextFont TamselListRow::subtitleFont() { return TamselFont::system(13); }

TamselTextFont TamselListRow::valueFont() { return TamselFont::monospacedDigits(15); }

qreal TamselListRow::textColumnRight() const {
  const qreal right = width() - kSide;
  // The value and its gap are taken off the right end of the text column only when there is a
  // value.
  return value_ ? right - valueWidth_ - kValueGap : right;
}

QRectF TamselListRow::titleRect() const {
  const qreal height = std::ceil(TamselLabel::lineHeight(titleFont()));
  // Clamped at 0, so a very narrow row gives an empty title rect rather than a negative width.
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
  // Centred vertically in the row's actual height, with its right edge at the side inset; the rect
  // is exactly the measured value width, so the left-aligned text ends there.
  return QRectF(width() - kSide - valueWidth_, (height() - lineHeight) / 2, valueWidth_, lineHeight);
}

QString TamselListRow::displayedTitle() const { return TamselLabel::elided(title_, titleFont(), titleRect().width()); }

QSize TamselListRow::sizeHint() const {
  // A default QSize is empty, so the cache is filled on first use and after each setContent that
  // changes texts.
  if (!sizeHint_.isEmpty()) {
    return sizeHint_;
  }
  qreal textWidth = std::ceil(TamselLabel::textWidth(title_, titleFont()));
  if (subtitle_) {
    textWidth = std::max(textWidth, std::ceil(TamselLabel::textWidth(*subtitle_, subtitleFont())));
  }
  const qreal valuePart = value_ ? kValueGap + valueWidth_ : 0;
  // Example: a title 120 wide with a value 40 wide gives 14+120+8+40+14 = 196.
  sizeHint_ = QSize(static_cast<int>(kSide + textWidth + valuePart + kSide), heightFor(subtitle_.has_value()));
  return sizeHint_;
}

QSize TamselListRow::minimumSizeHint() const {
  const qreal valuePart = value_ ? kValueGap + valueWidth_ : 0;
  // The title may shrink to nothing (it is elided), so the minimum holds only the insets and the
  // value.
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

// Joins only the non-empty parts: a subtitle and a value give "subtitle, value"; neither gives an
// empty string.
QString TamselListRow::accessibleDescription() const {
  QStringList rest;
  if (subtitle_ && !subtitle_->isEmpty()) {
    rest << *subtitle_;
  }
  if (value_ && !value_->isEmpty()) {
    rest << *value_;
  }
  return rest.join(QStringLiteral(", "));
}

// Returns what the press reports for the tap.
bool TamselListRow::accessiblePress() { return press_->tap(); }

}  // namespace pelmora
