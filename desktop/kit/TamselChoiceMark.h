#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselFont.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace pelmora {

class TamselPress;

// What check boxes and radio buttons share: a 20 px mark at the left, vertically centred, an
// optional label 8 px after it, a value that changes on mouse-down (or on Space when focused) and
// one change callback.
class TamselChoiceMark : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  bool isOn() const { return isOn_; }
  // Does not redraw by itself; the owner asks for it when it wants.
  void setOn(bool on) { isOn_ = on; }
  // A mark whose value lives elsewhere (an item's check in a list the core keeps): a click only
  // asks for the new value through the change callback, and the mark shows what its owner sets.
  void leaveValueToOwner() { ownerSetsValue_ = true; }
  // The value a reader is told where it is not the one drawn: a value the owner shows at once but
  // has not settled yet (sent, not yet kept) is not claimed. Nothing: the value drawn.
  void setToldValue(std::optional<bool> told) { told_ = told; }
  const std::optional<QString>& label() const { return label_; }
  void setOnChange(std::function<void(bool)> onChange) { onChange_ = std::move(onChange); }
  static TamselTextFont labelFont();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  QString accessibleLabel() const override;
  std::optional<bool> accessibleChecked() const override { return told_.value_or(isOn_); }
  bool hasAccessiblePress() const override { return true; }
  bool accessiblePress() override;

 protected:
  TamselChoiceMark(bool isOn, std::optional<QString> label, std::function<void(bool)> onChange, QWidget* parent);

  // The new value a click gives, or nothing when a click changes nothing.
  virtual std::optional<bool> clickedValue() const = 0;
  virtual void paintMark(QPainter& painter, const QRectF& square) const = 0;
  // The corner radius of the focus ring around the 20 px mark.
  virtual qreal focusRadius() const = 0;

  void paintEvent(QPaintEvent* event) override;

  // The one path every click, key and assistive press takes; false when nothing changed.
  bool click();

 private:
  bool isOn_;
  bool ownerSetsValue_ = false;
  std::optional<bool> told_;
  std::optional<QString> label_;
  std::function<void(bool)> onChange_;
  TamselPress* press_;
};

}  // namespace pelmora
