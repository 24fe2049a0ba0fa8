/*
 * Sets the same text as the control's accessible description and its tooltip; a null control is
 * ignored.
 */
#include "desktop/screens/shared/ActionHint.h"

#include <QWidget>

namespace pelmora {

void describeAction(QWidget* control, const QString& action) {
  if (control == nullptr) return;
  control->setAccessibleDescription(action);
  control->setToolTip(action);
}

}  // namespace pelmora
