/*
 * Gives the downward-growing column container a constructor that only passes its parent to
 * QWidget.
 */
#include "desktop/kit/FlippedView.h"

namespace pelmora {

FlippedView::FlippedView(QWidget* parent) : QWidget(parent) {}

}  // namespace pelmora
