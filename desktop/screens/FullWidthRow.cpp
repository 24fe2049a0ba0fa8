/*
 * Wraps a control in a new margin-free vertical layout so it fills its row's width; the row is
 * named after the control with ".row" added.
 */
#include "desktop/screens/FullWidthRow.h"

#include <QVBoxLayout>

namespace pelmora {

QWidget* fullWidthRow(QWidget* control) {
  auto* row = new QWidget();
  // A control named "save" gives a row named "save.row"; an unnamed control gives ".row".
  row->setObjectName(control->objectName() + ".row");
  auto* layout = new QVBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(control);
  return row;
}

}  // namespace pelmora
