#include "desktop/screens/shared/ViewSlot.h"

#include "desktop/kit/PinEdges.h"

namespace pelmora {

void removeFromSuperview(QWidget* view) {
  if (view == nullptr || view->parentWidget() == nullptr) return;
  view->hide();
  view->setParent(nullptr);
}

void releaseLater(QWidget* view) {
  if (view == nullptr) return;
  view->hide();
  view->deleteLater();
}

void mountFilling(QWidget* view, QWidget* container) {
  if (view == nullptr || container == nullptr) return;
  if (view->parentWidget() == container) {
    view->show();
    return;
  }
  view->setParent(container);
  pinEdges(view, container, 0);
  view->show();
}

}  // namespace pelmora
