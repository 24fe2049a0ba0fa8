#include "desktop/kit/TamselPress.h"

#include "desktop/kit/TamselFocus.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QMouseEvent>
#include <QWidget>

namespace pelmora {

TamselPress::TamselPress(QWidget* control, std::function<void()> onTap, Keys keys, Acts acts)
    : QObject(control), control_(control), onTap_(std::move(onTap)), keys_(keys), acts_(acts) {
  control_->installEventFilter(this);
}

void TamselPress::setOnTap(std::function<void()> onTap) {
  onTap_ = std::move(onTap);
  firstPressTaken_ = false;
}

bool TamselPress::mayBegin() const { return onTap_ && control_->isEnabled(); }

bool TamselPress::begin() {
  if (!mayBegin()) {
    return false;
  }
  tracking_ = true;
  setPressed(true);
  return true;
}

void TamselPress::end(bool inside) {
  if (!tracking_) {
    return;
  }
  tracking_ = false;
  setPressed(false);
  if (inside && mayBegin()) {
    // A copy: the action may give this control another action, or schedule its deletion.
    const auto handler = onTap_;
    handler();
  }
}

bool TamselPress::tap() {
  if (!begin()) {
    return false;
  }
  end(true);
  return true;
}

void TamselPress::cancel() {
  firstPressTaken_ = false;
  tracking_ = false;
  setPressed(false);
}

void TamselPress::cancelAllIn(const QWidget* root) {
  // Each press is a child of its control, so the controls' presses are the root's descendants.
  for (TamselPress* press : root->findChildren<TamselPress*>()) {
    press->cancel();
  }
}

void TamselPress::endWithoutTap() {
  tracking_ = false;
  setPressed(false);
}

void TamselPress::setPressed(bool pressed) {
  if (pressed_ == pressed) {
    return;
  }
  pressed_ = pressed;
  if (onPressedChange_) {
    onPressedChange_(pressed);
  }
}

bool TamselPress::takesKey(const QKeyEvent* event) const {
  const bool space = takesSpace() && TamselFocus::isSpace(event);
  const bool enter = takesReturn() && TamselFocus::isReturn(event);
  return mayBegin() && (space || enter);
}

bool TamselPress::tookFirstPressOf(const QMouseEvent* second) const {
  const QRect place(control_->mapToGlobal(QPoint(0, 0)), control_->size());
  return firstPressTaken_ && place == firstPressPlace_ &&
         second->timestamp() - firstPressTime_ <= quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

bool TamselPress::mousePress(const QMouseEvent* mouse) {
  const bool inArea = !area_ || area_(mouse->position());
  if (mouse->button() != Qt::LeftButton || !inArea) {
    return false;
  }
  if (mouse->type() == QEvent::MouseButtonDblClick && !tookFirstPressOf(mouse)) {
    // The first press went to what stood here before: this one is taken, and does nothing.
    return true;
  }
  firstPressTaken_ = true;
  firstPressTime_ = mouse->timestamp();
  firstPressPlace_ = QRect(control_->mapToGlobal(QPoint(0, 0)), control_->size());
  pressedAt_ = mouse->position();
  if (acts_ == Acts::onPress) {
    return tap();
  }
  return begin();
}

bool TamselPress::keyPress(const QKeyEvent* key) {
  if (!takesKey(key)) {
    return false;
  }
  // A held key's repeats are taken but are no new press.
  if (key->isAutoRepeat()) {
    return true;
  }
  if (acts_ == Acts::onPress) {
    tap();
  } else if (begin() && !TamselFocus::isSpace(key)) {
    end(true);
  }
  return true;
}

bool TamselPress::eventFilter(QObject* watched, QEvent* event) {
  if (watched != control_) {
    return false;
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a double click comes as a double click: it is a press all the same
    // (5, 5 on the keypad is 55; two quick clicks on an arrow are two steps).
    case QEvent::MouseButtonDblClick:
      return mousePress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove: {
      if (!tracking_) {
        return false;
      }
      setPressed(control_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || !tracking_) {
        return false;
      }
      end(control_->rect().contains(mouse->position().toPoint()));
      return true;
    }
    case QEvent::KeyPress:
      return keyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (acts_ == Acts::onPress || !takesSpace() || !TamselFocus::isSpace(key) || !onTap_) {
        return false;
      }
      if (!key->isAutoRepeat()) {
        end(true);
      }
      return true;
    }
    case QEvent::FocusOut:
      // Space held while focus moves away: the press ends without a tap, as a drag out would.
      endWithoutTap();
      return false;
    case QEvent::EnabledChange:
      if (!control_->isEnabled()) {
        endWithoutTap();
      }
      return false;
    default:
      return false;
  }
}

}  // namespace pelmora
