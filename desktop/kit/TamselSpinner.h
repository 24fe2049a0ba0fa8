#pragma once

#include "desktop/kit/TamselAccessible.h"

#include <QBasicTimer>
#include <QWidget>

namespace pelmora {

// The indeterminate spinner shown while something loads. It spins from creation until it is
// removed; the timer runs only while the spinner is on screen.
class TamselSpinner : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  explicit TamselSpinner(QWidget* parent = nullptr);

  bool isAnimating() const { return true; }
  int phase() const { return phase_; }

  QSize sizeHint() const override { return QSize(32, 32); }
  QSize minimumSizeHint() const override { return sizeHint(); }

  QAccessible::Role accessibleRole() const override { return QAccessible::Animation; }
  QString accessibleLabel() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QBasicTimer timer_;
  int phase_ = 0;
};

}  // namespace pelmora
