#pragma once

#include "desktop/kit/TamselChoiceMark.h"

namespace pelmora {

// A radio button: a circle that a click turns on and never off; owners that group several turn
// the others off themselves. Radio buttons that share a parent are one group for the arrow keys:
// an arrow moves the focus to the previous or next enabled one and clicks it.
class TamselRadio final : public TamselChoiceMark {
  Q_OBJECT

 public:
  TamselRadio(bool isOn, std::optional<QString> label = std::nullopt, std::function<void(bool)> onChange = {},
              QWidget* parent = nullptr)
      : TamselChoiceMark(isOn, std::move(label), std::move(onChange), parent) {}

  QAccessible::Role accessibleRole() const override { return QAccessible::RadioButton; }

 protected:
  std::optional<bool> clickedValue() const override { return isOn() ? std::nullopt : std::optional<bool>(true); }
  void paintMark(QPainter& painter, const QRectF& square) const override;
  qreal focusRadius() const override { return 10; }
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace pelmora
