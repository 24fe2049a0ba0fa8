#pragma once

#include "desktop/kit/TamselAccessible.h"

#include <QWidget>

namespace pelmora {

// A thin rounded track filled from the left to the completed fraction (held to 0…1 when drawn).
// `label` is what assistive technology calls it; the value is read out as a percentage.
class TamselProgressBar : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  explicit TamselProgressBar(qreal value, QString label = {}, QWidget* parent = nullptr);

  qreal value() const { return value_; }
  // Does not redraw by itself; the owner asks for it after changing the value.
  void setValue(qreal value) { value_ = value; }
  // The filled width for a bar of that width.
  static qreal fillWidth(qreal value, qreal width);

  QSize sizeHint() const override { return QSize(0, 8); }
  QSize minimumSizeHint() const override { return sizeHint(); }

  QAccessible::Role accessibleRole() const override { return QAccessible::ProgressBar; }
  QString accessibleLabel() const override { return label_; }
  QString accessibleValue() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal value_;
  QString label_;
};

}  // namespace pelmora
