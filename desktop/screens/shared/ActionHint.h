#pragma once

#include <QString>

class QWidget;

namespace pelmora {

// Says what a control that shows only a symbol does: a screen reader speaks it after the control's
// name (the symbol's), and the pointer shows it as a tooltip.
void describeAction(QWidget* control, const QString& action);

}  // namespace pelmora
