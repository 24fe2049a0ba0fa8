/*
 * Declares a fixed-size widget that shows an integer count in a pill. To assistive technology it
 * reports itself as static text whose label is the number.
 */
#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselFont.h"

#include <QWidget>

namespace pelmora {

// A red pill showing a count.
class TamselBadge : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  // The count is fixed at construction; no setter is declared.
  explicit TamselBadge(int count, QWidget* parent = nullptr);

  int count() const { return count_; }
  static TamselTextFont countFont();

  // sizeHint depends only on the count, so the size is the same at every layout pass.
  QSize sizeHint() const override;
  // The minimum equals the hint, so a layout never squeezes digits out of the pill.
  QSize minimumSizeHint() const override { return sizeHint(); }

  QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
  // The number is formatted with the same QString::number call that paintEvent draws with.
  QString accessibleLabel() const override { return QString::number(count_); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int count_;
};

}  // namespace pelmora
