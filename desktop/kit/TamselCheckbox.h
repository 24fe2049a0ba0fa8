#pragma once

#include "desktop/kit/TamselChoiceMark.h"

namespace pelmora {

// A check box: a rounded square that a click checks or clears.
class TamselCheckbox final : public TamselChoiceMark {
  Q_OBJECT

 public:
  TamselCheckbox(bool isOn, std::optional<QString> label = std::nullopt, std::function<void(bool)> onChange = {},
                 QWidget* parent = nullptr)
      : TamselChoiceMark(isOn, std::move(label), std::move(onChange), parent) {}

  QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }

 protected:
  std::optional<bool> clickedValue() const override { return !isOn(); }
  void paintMark(QPainter& painter, const QRectF& square) const override;
  qreal focusRadius() const override { return 4; }
};

}  // namespace pelmora
