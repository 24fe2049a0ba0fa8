#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselFont.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace pelmora {

// The kit's only text view. A one-line label cuts its text at the tail with "…" when it is given
// less room than the text needs; a multi-line label wraps by words and reports the height it needs
// for any width, so layouts can place it. Components that draw text inside their own face use the
// static drawing helpers, which measure and draw exactly as the label does.
class TamselLabel : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  TamselLabel(const QString& text, const TamselTextFont& font, const QColor& color, Qt::Alignment align = Qt::AlignLeft,
              bool multiline = false, std::optional<qreal> maxWidth = std::nullopt, QWidget* parent = nullptr);
  // A caption: `text` in upper case in the caption font, muted, on one line.
  static TamselLabel* caption(const QString& text, QWidget* parent = nullptr);
  // An announced label tells what just happened (an error, the result of a key): a screen reader
  // speaks it when it appears and again each time it shows a new text, wherever the keyboard is.
  // Setting the same text again says nothing. It has the role a reader speaks unasked from its
  // creation, empty or not: a reader may keep the role it read first, and Qt tells it of no change.
  // Made empty, or emptied, it hides itself, so that its page appearing never shows it to a reader
  // empty: a reader that reads it a moment late would speak the text it got meanwhile, and then
  // again as that text came. The next text shows it again, unless its owner has shown or hidden it
  // since: an owner's choice stands.
  static TamselLabel* announced(const QString& text, const TamselTextFont& font, const QColor& color,
                                Qt::Alignment align = Qt::AlignLeft, bool multiline = false,
                                std::optional<qreal> maxWidth = std::nullopt, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  void setVisible(bool visible) override;
  bool isAnnounced() const { return announced_; }
  // Tells a screen reader `text` once, wherever the keyboard is, without showing it: for what just
  // happened that the page as it now stands does not show. An announced label in `within` that no
  // one sees, gone a few seconds later; hidden meanwhile (a page covering `within`), it is spent,
  // and shown again it is plain text, never spoken twice.
  static void speak(QWidget* within, const QString& text);
  const TamselTextFont& textFont() const { return font_; }
  const QColor& textColor() const { return color_; }
  void setTextColor(const QColor& color);
  // A copy of the text drawn first, in `color`, moved by `offset`: the text looks pressed into
  // what lies behind it. Painted with the text, so it costs no image effect.
  struct Engraving {
    QColor color;
    QPointF offset;
  };
  void setEngraving(const Engraving& engraving);
  const std::optional<Engraving>& engraving() const { return engraving_; }
  Qt::Alignment alignment() const { return align_; }
  bool isMultiline() const { return multiline_; }
  std::optional<qreal> maxWidth() const { return maxWidth_; }

  // What a one-line label shows at its current width, and how many lines a multi-line one uses.
  QString displayedText() const;
  int lineCount() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return multiline_; }
  int heightForWidth(int width) const override;

  QAccessible::Role accessibleRole() const override {
    return announced_ && !spent_ ? kAnnouncedRole : QAccessible::StaticText;
  }
  QString accessibleLabel() const override { return text_; }

  // Drawing helpers shared by every component that writes text.
  static qreal textWidth(const QString& text, const TamselTextFont& font);
  static qreal lineHeight(const TamselTextFont& font);
  static QString elided(const QString& text, const TamselTextFont& font, qreal width);
  // One line, cut to the rectangle's width, centred vertically on it, placed horizontally by
  // the alignment.
  static void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const TamselTextFont& font,
                       const QColor& color, Qt::Alignment align);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void hideWhileEmpty();
  TamselLabel(bool announced, const QString& text, const TamselTextFont& font, const QColor& color, Qt::Alignment align,
              bool multiline, std::optional<qreal> maxWidth, QWidget* parent);

  qreal naturalWidth() const;
  qreal wrapWidth(qreal width) const;
  qreal wrappedHeight(qreal width) const;
  void paintWrapped(QPainter& painter) const;
  void textChanged();

  QString text_;
  TamselTextFont font_;
  QColor color_;
  Qt::Alignment align_;
  bool multiline_;
  const bool announced_;
  // Hidden by itself for want of text, not by its owner since; shown again by the next text.
  bool hiddenWhileEmpty_ = false;
  // Made by speak: said as it first showed, and spent once hidden.
  bool speaksOnce_ = false;
  bool spent_ = false;
  std::optional<qreal> maxWidth_;
  std::optional<Engraving> engraving_;
  mutable std::optional<qreal> naturalWidth_;
  mutable int cachedWrapWidth_ = -1;
  mutable int cachedWrapHeight_ = 0;
};

}  // namespace pelmora
