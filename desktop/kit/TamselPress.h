#pragma once

#include <QObject>
#include <QPointF>
#include <QRect>

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace pelmora {

// A press tracked as the mouse makes one, for controls that act when it ends: a press of the
// primary button begins it, and releasing inside the control taps; releasing outside, the focus
// leaving, the control being disabled or shown for another entry (cancel) ends it without a tap.
// Every press counts: the second press of a double click is a press like the first, on the control
// that took the first. A control that came under the pointer between the two presses (put there
// in the place of another, moved there, or showing another entry since) takes nothing from the
// second: it was not what the user pressed first. From the
// keyboard, Space is a press released with the key and Return a whole tap; a held key's
// repeats are not presses. Made as a child of the control, it watches the control's events, so the
// control writes none of this itself; events it does not take go on to the control as before.
//
// A control that acts on the press itself (a switch, a check box, a tab) taps at once when the
// primary button goes down, or when its key goes down; releases are left alone, and buttons other
// than the primary one go on to the control (a context click changes nothing).
class TamselPress final : public QObject {
  Q_OBJECT

 public:
  enum class Keys { spaceAndReturn, returnOnly, spaceOnly, none };
  enum class Acts { onRelease, onPress };

  // Taps with `onTap`; with no tap action no press begins and every event goes on to the control.
  TamselPress(QWidget* control, std::function<void()> onTap, Keys keys = Keys::spaceAndReturn,
              Acts acts = Acts::onRelease);

  void setOnTap(std::function<void()> onTap);
  bool hasTap() const { return static_cast<bool>(onTap_); }
  // Where in the control a mouse press may begin (everywhere unless told).
  void setPressArea(std::function<bool(QPointF at)> area) { area_ = std::move(area); }
  // Told whenever the pressed look changes: pressed while a press is held inside.
  void setOnPressedChange(std::function<void(bool pressed)> onChange) { onPressedChange_ = std::move(onChange); }

  bool isTracking() const { return tracking_; }
  // Where the primary button last went down on the control (for a control that acts on the part
  // pressed, such as a segment).
  QPointF pressedAt() const { return pressedAt_; }
  bool isPressed() const { return pressed_; }
  // Ends a press under way without a tap and forgets the last press taken: the control now shows
  // another entry, say.
  void cancel();
  // Cancels the press of every control in `root`, itself included: a recycled row now shows
  // another entry, and a press begun on the entry before, or the second press of its double click,
  // is no press on this one.
  static void cancelAllIn(const QWidget* root);
  // A whole tap at once (a screen reader's press); false when the control takes none now.
  bool tap();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool mayBegin() const;
  bool begin();
  void end(bool inside);
  void endWithoutTap();
  void setPressed(bool pressed);
  bool takesKey(const QKeyEvent* event) const;
  bool takesSpace() const { return keys_ == Keys::spaceAndReturn || keys_ == Keys::spaceOnly; }
  bool takesReturn() const { return keys_ == Keys::spaceAndReturn || keys_ == Keys::returnOnly; }
  bool mousePress(const QMouseEvent* mouse);
  // Whether a double click's second press ends on this control as the first began on it.
  bool tookFirstPressOf(const QMouseEvent* second) const;
  bool keyPress(const QKeyEvent* key);

  QWidget* control_;
  std::function<void()> onTap_;
  Keys keys_;
  Acts acts_;
  QPointF pressedAt_;
  std::function<bool(QPointF)> area_;
  std::function<void(bool)> onPressedChange_;
  // A press that began on this control for its present entry; only such a press can end in a tap.
  bool tracking_ = false;
  bool pressed_ = false;
  // The last press of the primary button this control took: when, and where the control stood
  // on the screen; forgotten once the control shows another entry.
  bool firstPressTaken_ = false;
  quint64 firstPressTime_ = 0;
  QRect firstPressPlace_;
};

}  // namespace pelmora
