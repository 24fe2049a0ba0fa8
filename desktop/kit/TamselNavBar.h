#pragma once

#include "desktop/kit/TamselAccessible.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace pelmora {

class TamselAvatar;
class TamselLabel;
class TamselPress;

// White text with a faint dark shadow just below it, as if pressed into the bar.
TamselLabel* engravedWhite(const QString& text, qreal size, QFont::Weight weight, QWidget* parent = nullptr);

// The common part of the bar's controls: a button for assistive technology that acts at once on
// a press of the primary mouse button, without waiting for the release, and likewise on Space or
// Return when it has the keyboard focus. The bar draws the focus ring a little outside the
// control, which is only as large as its text or symbol.
class NavControl : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleLabel() const override { return label_; }
  bool hasAccessiblePress() const override { return true; }
  bool accessiblePress() override;

 protected:
  NavControl(QString label, std::function<void()> onClick, QWidget* parent);

  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void fire();
  void updateRing();

  QString label_;
  std::function<void()> onClick_;
  TamselPress* press_;
};

class NavBackButton final : public NavControl {
  Q_OBJECT

 public:
  NavBackButton(const QString& title, std::function<void()> onClick, QWidget* parent = nullptr);
};

class NavBarTextButton final : public NavControl {
  Q_OBJECT

 public:
  NavBarTextButton(const QString& title, bool bold, std::function<void()> onClick, QWidget* parent = nullptr);

  const QString& title() const { return title_; }
  bool isBold() const { return bold_; }
  TamselLabel* label() const { return label_; }
  // 1.0 when enabled, 0.45 when disabled.
  qreal alphaValue() const { return isEnabled() ? 1.0 : 0.45; }

  bool accessiblePress() override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyAlpha();

  QString title_;
  bool bold_;
  TamselLabel* label_;
};

class NavBarIconButton final : public NavControl {
  Q_OBJECT

 public:
  NavBarIconButton(const QString& symbol, std::function<void()> onClick, QWidget* parent = nullptr);

  const QString& symbol() const { return symbol_; }

 private:
  QString symbol_;
};

// The round account button: the signed-in member's initial on the kit's avatar disc.
class AvatarButton final : public NavControl {
  Q_OBJECT

 public:
  AvatarButton(const QString& initial, std::function<void()> onClick, QWidget* parent = nullptr);

  void setInitial(const QString& text);
  TamselAvatar* avatar() const { return avatar_; }

 private:
  void mount(const QString& text);

  TamselAvatar* avatar_ = nullptr;
};

// The blue title bar over every tab screen and modal page: a centred title, an optional back
// button at the leading end and an optional control at the trailing end.
class TamselNavBar final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 52;

  TamselNavBar(const QString& title, const std::optional<QString>& backTitle = std::nullopt,
               std::function<void()> onBack = {}, QWidget* trailing = nullptr, QWidget* parent = nullptr);

  TamselLabel* titleLabel() const { return title_; }
  NavBackButton* backButton() const { return back_; }
  QWidget* trailingView() const { return trailing_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Where the ring of a focused control on the bar goes: its rectangle, a few pixels larger.
  static QRect ringRect(const QWidget* control);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void arrange();

  TamselLabel* title_;
  NavBackButton* back_ = nullptr;
  QPointer<QWidget> trailing_;
};

}  // namespace pelmora
