#pragma once

#include "desktop/kit/TamselAccessible.h"

#include <QWidget>

#include <functional>

namespace pelmora {

class TamselPress;

// An on/off switch; flips on mouse-down, or on Space when it has the keyboard focus. `label` is
// what assistive technology calls it: a switch drawn beside its caption has no text of its own.
class TamselToggle : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  TamselToggle(bool isOn, std::function<void(bool)> onChange = {}, QString label = {}, QWidget* parent = nullptr);

  bool isOn() const { return isOn_; }
  // Does not redraw by itself; the owner asks for it when it wants.
  void setOn(bool on) { isOn_ = on; }
  void setOnChange(std::function<void(bool)> onChange) { onChange_ = std::move(onChange); }
  // Where the knob's left edge sits for a toggle of that width.
  static qreal knobLeft(bool on, qreal width) { return on ? width - 24 : 2; }

  QSize sizeHint() const override { return QSize(44, 26); }
  QSize minimumSizeHint() const override { return sizeHint(); }

  QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
  QString accessibleLabel() const override { return label_; }
  std::optional<bool> accessibleChecked() const override { return isOn_; }
  bool hasAccessiblePress() const override { return true; }
  bool accessiblePress() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void flip();

  bool isOn_;
  QString label_;
  std::function<void(bool)> onChange_;
  TamselPress* press_;
};

}  // namespace pelmora
