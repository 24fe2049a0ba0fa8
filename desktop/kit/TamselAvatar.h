#pragma once

#include "desktop/kit/TamselAccessible.h"

#include <QWidget>

namespace pelmora {

// A round gradient disc with one white initial.
class TamselAvatar : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  TamselAvatar(const QString& text, qreal size, QWidget* parent = nullptr);

  const QString& initial() const { return initial_; }
  qreal diameter() const { return diameter_; }
  // The initial's font size in pixels: a fixed share of the diameter.
  static qreal initialPixelSize(qreal diameter) { return diameter * 0.44; }
  // The first whole character of `text`: a letter outside the basic plane is not cut in half.
  static QString firstCharacter(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
  QString accessibleLabel() const override { return initial_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString initial_;
  qreal diameter_;
};

}  // namespace pelmora
