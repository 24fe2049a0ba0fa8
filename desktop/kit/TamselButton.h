#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselFont.h"

#include <QWidget>

#include <functional>

namespace pelmora {

class TamselNineSlice;
class TamselPress;

enum class TamselButtonVariant { primary, secondary, destructive };
enum class TamselSize { small, regular, large };

// The kit's push button: a glossy gradient face drawn in code. A click is a press that starts on
// the button and is released inside it. From the keyboard, Space is a press released with the key
// and Return a whole click; both go through the mouse's path (TamselPress).
class TamselButton : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  TamselButton(const QString& title, TamselButtonVariant variant, TamselSize size, bool fullWidth,
               std::function<void()> onClick = {}, QWidget* parent = nullptr);

  const QString& title() const { return title_; }
  void setTitle(const QString& title);
  TamselButtonVariant variant() const { return variant_; }
  TamselSize buttonSize() const { return size_; }
  bool isFullWidth() const { return fullWidth_; }
  bool isPressed() const;
  void setOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
  // Marks the button as the answer Return gives where it sits (a question's default): a small
  // return arrow at its trailing end, inside the padding, so marking it changes no size.
  void setMarkedDefault(bool marked);
  bool isMarkedDefault() const { return markedDefault_; }
  // A busy button looks disabled and ignores every press, yet stays enabled: a control with the
  // keyboard is never disabled under it (the keyboard would fall to the next control, where the
  // next Return does something else). Its owner makes it busy while the work it started runs.
  void setBusy(bool busy);
  bool isBusy() const { return busy_; }
  // 1.0 when enabled, 0.55 when disabled or busy: the whole face is drawn at this opacity.
  qreal alphaValue() const { return isEnabled() && !busy_ ? 1.0 : 0.55; }

  // Width kNoIntrinsicMetric when full-width.
  QSizeF intrinsicSize() const;
  TamselTextFont titleFont() const;
  static TamselTextFont titleFont(TamselButtonVariant variant, TamselSize size);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleLabel() const override { return title_; }
  bool accessibleDefault() const override { return markedDefault_; }
  bool hasAccessiblePress() const override { return true; }
  bool accessiblePress() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The face without its title: drop shadow, gradient, gloss, border and the pressed shade,
  // drawn once per look and pixel ratio.
  static const TamselNineSlice& faceImage(TamselButtonVariant variant, int height, bool pressed, qreal ratio);
  static void paintFace(QPainter& painter, const QRectF& face, TamselButtonVariant variant, bool pressed);
  // The one way a press reaches the handler. False when the button takes no press now.
  bool click();

  QString title_;
  TamselButtonVariant variant_;
  TamselSize size_;
  bool fullWidth_;
  std::function<void()> onClick_;
  TamselPress* press_;
  bool markedDefault_ = false;
  bool busy_ = false;
};

}  // namespace pelmora
