#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselFont.h"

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
