/*
 * Moves keyboard focus from code as if by a key press, so focus rings become visible.
 */
#include "desktop/kit/KeyboardFocus.h"

#include <QWidget>

namespace pelmora::KeyboardFocus {

void showRingsIn(QWidget* widget) {
  // The attribute lives on the top-level window, so one call shows rings for every control in it.
  if (widget != nullptr) widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

void moveTo(QWidget* control) {
  if (control == nullptr) return;
  // The attribute is set before focus moves, so the control paints its ring on the focus change
  // itself.
  showRingsIn(control);
  control->setFocus(Qt::OtherFocusReason);
}

}  // namespace pelmora::KeyboardFocus
