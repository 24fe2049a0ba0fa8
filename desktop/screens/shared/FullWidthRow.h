#pragma once

#include <QWidget>

namespace pelmora {

// A plain row holding one full-width control, so a form that keeps kit buttons at their own width
// at the leading edge lets this one span the row.
QWidget* fullWidthRow(QWidget* control);

// A plain row holding one control at its own width at the leading edge, so a column that stretches
// its rows leaves a small button small.
QWidget* leadingRow(QWidget* control);

}  // namespace pelmora
