#pragma once

#include "desktop/kit/TamselAccessible.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace pelmora {

class TamselPress;

// Labelled segments of equal width, one of them selected. Selects on mouse-down; with the keyboard
// focus the arrow keys move the selection one segment (stopping at the ends). Assistive technology
// sees a tab list named by its chosen segment, as a tab bar is named by its current tab, whose
// segments are tabs it can choose; the chosen one holds the keyboard while the control does, so a
// reader speaks the choice as the keyboard arrives and each segment the arrows choose.
class TamselSegmentedControl : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  TamselSegmentedControl(const QStringList& segments, int selection, std::function<void(int)> onChange = {},
                         QWidget* parent = nullptr);

  const QStringList& segments() const { return segments_; }
  int selection() const { return selection_; }
  // Does not redraw by itself; the owner asks for it when it wants.
  void setSelection(int selection) { selection_ = selection; }
  void setOnChange(std::function<void(int)> onChange) { onChange_ = std::move(onChange); }

  // The segment under x for a control of that width; -1 when there are no segments.
  static int segmentIndex(qreal x, qreal width, int count);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
  QString accessibleLabel() const override;
  QString accessibleValue() const override;
  QString accessibleDescription() const override;
  int accessiblePartCount() const override { return static_cast<int>(segments_.size()); }
  QAccessible::Role accessiblePartRole(int /*index*/) const override { return QAccessible::PageTab; }
  QString accessiblePartLabel(int index) const override;
  QRect accessiblePartRect(int index) const override;
  bool accessiblePartSelected(int index) const override { return index == selection_; }
  bool accessiblePartPress(int index) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  // The one path clicks, keys and assistive presses take: selects the segment and reports it,
  // unless it is already selected. False when nothing changed.
  bool choose(int index);

  QStringList segments_;
  int selection_;
  std::function<void(int)> onChange_;
  TamselPress* press_ = nullptr;
};

}  // namespace pelmora
