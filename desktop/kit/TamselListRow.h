#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselList.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace pelmora {

// The standard list row: a bold title, an optional grey subtitle under it and an optional
// right-hand value. A row with a tap action takes a click anywhere in it and shows the
// pointing-hand cursor; it is also a Tab stop that Space (pressed and released) or Return taps.
// The texts are drawn with TamselLabel's helpers rather than held as label widgets: screens show
// hundreds of rows at once, and one widget per row keeps building and painting them cheap.
class TamselListRow : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  TamselListRow(const QString& title, const std::optional<QString>& subtitle = std::nullopt,
                const std::optional<QString>& value = std::nullopt, std::function<void()> onTap = {},
                QWidget* parent = nullptr);

  // Shows other texts and another tap action in this row, as a list does when it recycles it for
  // another entry. A press begun on the old entry never taps the new one.
  void setContent(const QString& title, const std::optional<QString>& subtitle = std::nullopt,
                  const std::optional<QString>& value = std::nullopt, std::function<void()> onTap = {});
  // How tall a row is, known from its fonts alone: a list of thousands measures no texts.
  static int heightFor(bool hasSubtitle);

  // What one row shows.
  struct Content {
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> value;
    std::function<void()> onTap;
  };
  // A list of these rows described on demand: only the rows in view are asked for their content,
  // `hasSubtitle` tells every row's height without its texts. Rows of a `tappable` list take
  // clicks and are Tab stops; each row's content brings the action.
  static TamselList::Source source(int count, bool tappable, std::function<bool(int index)> hasSubtitle,
                                   std::function<Content(int index)> content);

  const QString& title() const { return title_; }
  const std::optional<QString>& subtitle() const { return subtitle_; }
  const std::optional<QString>& value() const { return value_; }
  bool isTappable() const { return static_cast<bool>(onTap_); }

  static TamselTextFont titleFont();
  static TamselTextFont subtitleFont();
  static TamselTextFont valueFont();

  // Where each text sits at the row's current size, and what the title shows there.
  QRectF titleRect() const;
  QRectF subtitleRect() const;
  QRectF valueRect() const;
  QString displayedTitle() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
  QString accessibleLabel() const override { return title_; }
  QString accessibleValue() const override { return value_.value_or(QString()); }
  bool hasAccessiblePress() const override { return isTappable(); }
  bool accessiblePress() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The path clicks and keys share: a press begins tracking, its end taps when inside.
  bool beginPress();
  void endPress(bool inside);

  qreal textColumnRight() const;

  QString title_;
  std::optional<QString> subtitle_;
  std::optional<QString> value_;
  std::function<void()> onTap_;
  qreal valueWidth_ = 0;
  // The texts never change, so the natural size is measured once.
  mutable QSize sizeHint_;
  bool tracking_ = false;
};

}  // namespace pelmora
