/*
 * Mounts a view filling its container. A null view or container does nothing.
 */
#include "desktop/screens/shared/ViewSlot.h"

#include "desktop/kit/PinEdges.h"

namespace pelmora {

void mountFilling(QWidget* view, QWidget* container) {
  if (view == nullptr || container == nullptr) return;
  // Already a child here, so it is only shown, without a second pin.
  if (view->parentWidget() == container) {
    view->show();
    return;
  }
  view->setParent(container);
  pinEdges(view, container, 0);
  view->show();
}

}  // namespace pelmora
