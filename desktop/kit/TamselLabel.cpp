/*
 * A label widget that draws its own text, either on one line with an ellipsis when it is too
 * narrow or wrapped at word boundaries up to an optional maximum width. Digits can take equal
 * cells, and an engraving draws an offset copy under a single line. Text widths come from one
 * process-wide cache keyed by font and text, which sizing, eliding and drawing all share. The
 * natural width and the last wrapped height are cached on the label, and textChanged clears them.
 * An announced label hides itself while its text is empty and calls the kit's announce helpers
 * when it is shown or its text changes.
 */
#include "desktop/kit/TamselLabel.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselRelease.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QShowEvent>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace pelmora {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// Only '0' to '9' get fixed cells. Digits of other scripts stay in the ordinary runs.
bool isAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// The advance every digit takes when digits line up: the widest digit of the font.
qreal digitCell(const QFontMetricsF& metrics) {
  qreal widest = 0;
  for (char16_t d = u'0'; d <= u'9'; ++d) {
    widest = std::max(widest, metrics.horizontalAdvance(QChar(d)));
  }
  return widest;
}

// Walks the text as runs of digits and of other characters; digits get one fixed cell each.
template <typename RunFn, typename DigitFn>
void walkTabular(const QString& text, RunFn onRun, DigitFn onDigit) {
  // `start` is the first character of the pending non-digit run. For example, "a12b" gives
  // onRun("a"), onDigit('1'), onDigit('2'), then onRun("b").
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!isAsciiDigit(text.at(i))) {
      continue;
    }
    if (i > start) {
      onRun(QStringView(text).mid(start, i - start));
    }
    onDigit(text.at(i));
    start = i + 1;
  }
  if (start < text.size()) {
    onRun(QStringView(text).mid(start));
  }
}

QTextOption wrapOption(Qt::Alignment align) {
  // Only the horizontal bits are kept, since wrapped text is laid from the top of its area.
  // Breaking anywhere lets a word wider than the line split instead of overflowing.
  QTextOption option(align & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// Lays the text out at the width and returns the total height of its lines.
qreal layoutLines(QTextLayout& layout, qreal width) {
  qreal height = 0;
  layout.beginLayout();
  // Each line spans the full width and sits just below the previous one, so the returned height is
  // the sum of the line heights.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  return height;
}

}  // namespace

TamselLabel::TamselLabel(const QString& text, const TamselTextFont& font, const QColor& color, Qt::Alignment align,
                         bool multiline, std::optional<qreal> maxWidth, QWidget* parent)
    : TamselLabel(false, text, font, color, align, multiline, maxWidth, parent) {}

// A single-line label drops maxWidth, because it elides at its own width instead. An announced
// label created with empty text starts hidden.
TamselLabel::TamselLabel(bool announced, const QString& text, const TamselTextFont& font, const QColor& color,
                         Qt::Alignment align, bool multiline, std::optional<qreal> maxWidth, QWidget* parent)
    : QWidget(parent),
      text_(text),
      font_(font),
      color_(color),
      align_(align),
      multiline_(multiline),
      announced_(announced),
      maxWidth_(multiline ? maxWidth : std::nullopt) {
  setAttribute(Qt::WA_TranslucentBackground);
  QWidget::setFont(font_.font);
  // A multi-line label takes spare width and lets its height follow that width through
  // heightForWidth. A single line keeps a fixed height.
  QSizePolicy policy = multiline_ ? QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred)
                                  : QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(multiline_);
  setSizePolicy(policy);
  if (announced_ && text_.isEmpty()) hideWhileEmpty();
}

// The flag records that the label hid itself, which is the only case in which setText shows it
// again.
void TamselLabel::hideWhileEmpty() {
  QWidget::setVisible(false);
  hiddenWhileEmpty_ = true;
}

// Clearing the flag means a caller's own hide is not undone by a later setText with text.
void TamselLabel::setVisible(bool visible) {
  hiddenWhileEmpty_ = false;
  QWidget::setVisible(visible);
}

TamselLabel* TamselLabel::announced(const QString& text, const TamselTextFont& font, const QColor& color,
                                    Qt::Alignment align, bool multiline, std::optional<qreal> maxWidth,
                                    QWidget* parent) {
  return new TamselLabel(true, text, font, color, align, multiline, maxWidth, parent);
}

void TamselLabel::speak(QWidget* within, const QString& text) {
  // Long enough for a reader to ask for its text, whatever it was saying before.
  constexpr int kSpokenMs = 10000;
  // Drawn in a transparent colour at 1×1 and ignoring the mouse, so it is present for a reader but
  // not seen or clickable.
  auto* label =
      announced(text, TamselFont::system(13), QColor(Qt::transparent), Qt::AlignLeft, false, std::nullopt, within);
  label->setObjectName(QStringLiteral("spoken"));
  // Once hidden, a speaking label is spent and is never announced again if it reappears.
  label->speaksOnce_ = true;
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setGeometry(0, 0, 1, 1);
  label->show();
  // The label is the timer's context, so the timer does not fire if the label is deleted first.
  QTimer::singleShot(kSpokenMs, label, [label] { releaseLater(label); });
}

TamselLabel* TamselLabel::caption(const QString& text, QWidget* parent) {
  auto* label = new TamselLabel(QString(), TamselFont::captionFont(), Tamsel::muted(), Qt::AlignLeft, false,
                                std::nullopt, parent);
  // The upper-cased text is what gets stored, measured and drawn.
  label->setText(text.toUpper());
  return label;
}

void TamselLabel::setText(const QString& text) {
  // An unchanged text keeps the cached sizes and announces nothing.
  if (text == text_) {
    return;
  }
  text_ = text;
  textChanged();
  announceNameChange(this);
  if (!announced_) return;
  if (text_.isEmpty()) {
    if (!isHidden()) hideWhileEmpty();
    return;
  }
  // The label hid itself only because the text was empty. Showing it through setVisible also
  // clears that flag.
  if (hiddenWhileEmpty_) {
    // Qt tells a reader it is shown, with its text.
    setVisible(true);
    return;
  }
  // Shown a moment ago or hidden, the label is spoken when it appears: Qt says so then.
  if (isVisible()) announceShown(this);
}

void TamselLabel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only a show made by the program counts, not one from the window system. A spent speaking label
  // stays silent.
  if (announced_ && !spent_ && !text_.isEmpty() && !event->spontaneous()) {
    announcedShown(this);
  }
}

void TamselLabel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (speaksOnce_ && !event->spontaneous()) spent_ = true;
}

void TamselLabel::setTextColor(const QColor& color) {
  color_ = color;
  update();
}

void TamselLabel::setEngraving(const Engraving& engraving) {
  engraving_ = engraving;
  update();
}

void TamselLabel::textChanged() {
  // Layouts ask for new size hints after updateGeometry, so both caches must be cleared first.
  naturalWidth_.reset();
  cachedWrapWidth_ = -1;
  updateGeometry();
  update();
}

qreal TamselLabel::naturalWidth() const {
  // The widest of the lines split at '\n'. For example, "ab\nlonger" measures "longer".
  if (!naturalWidth_) {
    qreal widest = 0;
    for (const QString& part : text_.split(u'\n')) {
      widest = std::max(widest, textWidth(part, font_));
    }
    naturalWidth_ = widest;
  }
  return *naturalWidth_;
}

qreal TamselLabel::wrapWidth(qreal width) const { return maxWidth_ ? std::min(width, *maxWidth_) : width; }

qreal TamselLabel::wrappedHeight(qreal width) const {
  // An empty label still reserves one line, so a multi-line label does not collapse to zero
  // height.
  if (text_.isEmpty()) {
    return lineHeight(font_);
  }
  QTextLayout layout(text_, font_.font);
  layout.setTextOption(wrapOption(align_));
  return layoutLines(layout, std::max<qreal>(width, 1));
}

QSize TamselLabel::sizeHint() const {
  const qreal natural = std::ceil(naturalWidth());
  if (!multiline_) {
    return QSize(static_cast<int>(natural), static_cast<int>(std::ceil(lineHeight(font_))));
  }
  // For example, with a natural width of 300 and a maximum of 200, the hint is 200 wide, with the
  // height of the text wrapped at 200.
  const qreal width = maxWidth_ ? std::min(natural, std::ceil(*maxWidth_)) : natural;
  const int w = std::max(1, static_cast<int>(width));
  return QSize(w, heightForWidth(w));
}

QSize TamselLabel::minimumSizeHint() const {
  // A single line may shrink to the ellipsis alone, unless its whole text is narrower still.
  const qreal smallest = std::min(std::ceil(naturalWidth()), std::ceil(textWidth(kEllipsis, font_)));
  return QSize(static_cast<int>(smallest), static_cast<int>(std::ceil(lineHeight(font_))));
}

int TamselLabel::heightForWidth(int width) const {
  if (!multiline_) {
    return static_cast<int>(std::ceil(lineHeight(font_)));
  }
  // Only the last width is remembered, so layouts that alternate between two widths lay the text
  // out again each time. The width passed in is capped by wrapWidth before wrapping.
  if (width != cachedWrapWidth_) {
    cachedWrapWidth_ = width;
    cachedWrapHeight_ = static_cast<int>(std::ceil(wrappedHeight(wrapWidth(width))));
  }
  return cachedWrapHeight_;
}

QString TamselLabel::displayedText() const {
  if (multiline_) {
    return text_;
  }
  // The same elided text that drawLine paints at the current width.
  return elided(text_, font_, contentsRect().width());
}

int TamselLabel::lineCount() const {
  if (!multiline_) {
    return 1;
  }
  QTextLayout layout(text_, font_.font);
  layout.setTextOption(wrapOption(align_));
  // Laid out again at the current width on each call, without the height cache.
  layoutLines(layout, std::max<qreal>(1, wrapWidth(contentsRect().width())));
  return layout.lineCount();
}

void TamselLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (multiline_) {
    paintWrapped(painter);
    return;
  }
  const QRectF area(contentsRect());
  // The engraving is drawn first so the text covers it. Wrapped labels go through paintWrapped,
  // which does not draw an engraving.
  if (engraving_) {
    drawLine(painter, area.translated(engraving_->offset), text_, font_, engraving_->color, align_);
  }
  drawLine(painter, area, text_, font_, color_, align_);
}

void TamselLabel::paintWrapped(QPainter& painter) const {
  const QRectF area(contentsRect());
  const qreal width = wrapWidth(area.width());
  QTextLayout layout(text_, font_.font);
  layout.setTextOption(wrapOption(align_));
  layoutLines(layout, width);
  // A block narrower than the label (held to the wrapping width) sits where the alignment says.
  qreal left = area.left();
  // For example, with an area 300 wide, a wrapping width of 200 and centred alignment, the block
  // starts 50 in from the left.
  if (align_ & Qt::AlignHCenter) {
    left += (area.width() - width) / 2;
  } else if (align_ & Qt::AlignRight) {
    left += area.width() - width;
  }
  painter.setPen(color_);
  layout.draw(&painter, QPointF(left, area.top()));
}

namespace {

qreal measure(const QString& text, const TamselTextFont& font) {
  const QFontMetricsF metrics(font.font);
  if (!font.tabularDigits) {
    return metrics.horizontalAdvance(text);
  }
  // Each digit counts as one cell. For example, "1,234" measures the comma's advance plus four
  // cells.
  const qreal cell = digitCell(metrics);
  qreal width = 0;
  walkTabular(
      text, [&](QStringView run) { width += metrics.horizontalAdvance(run.toString()); },
      [&](QChar) { width += cell; });
  return width;
}

// Shaping text is the dearest step of building a screen, and screens redraw the same texts on
// every render. The kit is used on the main thread only, so one plain table serves.
struct WidthKey {
  QString family;
  QString text;
  int pixelSize;
  int weight;
  qreal letterSpacing;
  bool tabular;

  bool operator==(const WidthKey& other) const {
    return pixelSize == other.pixelSize && weight == other.weight && tabular == other.tabular &&
           letterSpacing == other.letterSpacing && text == other.text && family == other.family;
  }
};

size_t qHash(const WidthKey& key, size_t seed = 0) {
  // The hash leaves out the letter spacing. Keys that differ only in spacing share a bucket, but
  // equality still keeps them apart.
  return qHashMulti(seed, key.text, key.pixelSize, key.weight, key.tabular, key.family);
}

class WidthCache {
 public:
  qreal width(const QString& text, const TamselTextFont& font) {
    const WidthKey key{font.font.family(), text, font.font.pixelSize(), font.font.weight(), font.font.letterSpacing(),
                       font.tabularDigits};
    const auto found = widths_.constFind(key);
    if (found != widths_.constEnd()) {
      return *found;
    }
    // A full table is cleared whole rather than trimmed, and it then refills from the texts in
    // use.
    if (widths_.size() >= kLimit) {
      widths_.clear();
    }
    const qreal result = measure(text, font);
    widths_.insert(key, result);
    return result;
  }

 private:
  static constexpr qsizetype kLimit = 50000;
  QHash<WidthKey, qreal> widths_;
};

}  // namespace

qreal TamselLabel::textWidth(const QString& text, const TamselTextFont& font) {
  static WidthCache cache;
  return cache.width(text, font);
}

qreal TamselLabel::lineHeight(const TamselTextFont& font) { return QFontMetricsF(font.font).height(); }

QString TamselLabel::elided(const QString& text, const TamselTextFont& font, qreal width) {
  if (textWidth(text, font) <= width) {
    return text;
  }
  // The widest prefix that still fits with the ellipsis after it; widths grow with the prefix.
  qsizetype low = 0;
  qsizetype high = text.size();
  while (low < high) {
    const qsizetype mid = (low + high + 1) / 2;
    if (textWidth(text.left(mid) + kEllipsis, font) <= width) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  // Cutting after a high surrogate would split a character in two, so that half is dropped as
  // well.
  if (low > 0 && text.at(low - 1).isHighSurrogate()) {
    --low;
  }
  return text.left(low) + kEllipsis;
}

void TamselLabel::drawLine(QPainter& painter, const QRectF& rect, const QString& text, const TamselTextFont& font,
                           const QColor& color, Qt::Alignment align) {
  const qreal full = textWidth(text, font);
  const bool fits = full <= rect.width();
  const QString shown = fits ? text : elided(text, font, rect.width());
  const QFontMetricsF metrics(font.font);
  // When the text fits, its measured width is reused instead of measuring again.
  const qreal width = fits ? full : textWidth(shown, font);
  qreal x = rect.left();
  if (align & Qt::AlignHCenter) {
    x = rect.left() + (rect.width() - width) / 2;
  } else if (align & Qt::AlignRight) {
    x = rect.right() - width;
  }
  // Places a box of the font's height centred vertically in `rect` and draws on that box's
  // baseline.
  const qreal baseline = rect.center().y() - metrics.height() / 2 + metrics.ascent();
  painter.save();
  painter.setFont(font.font);
  painter.setPen(color);
  if (!font.tabularDigits) {
    painter.drawText(QPointF(x, baseline), shown);
    painter.restore();
    return;
  }
  const qreal cell = digitCell(metrics);
  walkTabular(
      shown,
      [&](QStringView run) {
        const QString chunk = run.toString();
        painter.drawText(QPointF(x, baseline), chunk);
        x += metrics.horizontalAdvance(chunk);
      },
      [&](QChar digit) {
        // Each digit is centred in its cell. For example, with a cell of 8 and a '1' 5 wide, it is
        // drawn 1.5 in.
        painter.drawText(QPointF(x + (cell - metrics.horizontalAdvance(digit)) / 2, baseline), QString(digit));
        x += cell;
      });
  painter.restore();
}

}  // namespace pelmora
