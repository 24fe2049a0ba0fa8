/*
 * Wraps one control in a margin-free row whose object name is the control's name plus ".row".
 */
#include "desktop/screens/shared/FullWidthRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pelmora {

QWidget* fullWidthRow(QWidget* control) {
  auto* row = new QWidget();
  row->setObjectName(control->objectName() + ".row");
  auto* layout = new QVBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(control);
  return row;
}

QWidget* leadingRow(QWidget* control) {
  auto* row = new QWidget();
  row->setObjectName(control->objectName() + ".row");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(control);
  // The stretch takes all the spare width, so the control keeps its own width at the leading edge.
  layout->addStretch(1);
  return row;
}

}  // namespace pelmora
