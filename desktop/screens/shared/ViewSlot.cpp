#include "desktop/screens/shared/ViewSlot.h"

#include "desktop/kit/PinEdges.h"

namespace pelmora {

namespace {
constexpr const char* kReleased = "pelmora.released";
}  // namespace

void removeFromSuperview(QWidget* view) {
  if (view == nullptr || view->parentWidget() == nullptr) return;
  view->hide();
  view->setParent(nullptr);
}

void releaseLater(QWidget* view) {
  if (view == nullptr) return;
  view->setProperty(kReleased, true);
  view->hide();
  view->deleteLater();
}

bool isReleased(const QWidget* view) { return view != nullptr && view->property(kReleased).toBool(); }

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
