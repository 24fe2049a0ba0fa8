#include "desktop/screens/shared/ViewSlot.h"

#include "desktop/kit/PinEdges.h"

#include <QTimer>

namespace pelmora {

namespace {

constexpr const char* kReleased = "pelmora.released";
constexpr const char* kHeld = "pelmora.releasedViews";
// How long a released view stays before it goes. A screen reader speaks a move of the keyboard
// after the fact: for the control that has the keyboard now it asks the one it spoke last (a closed
// page's field) for its parent, and with that control gone it says nothing at all.
constexpr int kReleaseGraceMs = 2000;

// Where a window keeps its released views meanwhile: hidden, apart from every screen, so no list or
// tab bar counts them among its entries.
QWidget* heldViewsOf(QWidget* window) {
  auto* held = window->findChild<QWidget*>(kHeld, Qt::FindDirectChildrenOnly);
  if (held == nullptr) {
    held = new QWidget(window);
    held->setObjectName(kHeld);
    held->hide();
  }
  return held;
}

}  // namespace

void removeFromSuperview(QWidget* view) {
  if (view == nullptr || view->parentWidget() == nullptr) return;
  view->hide();
  view->setParent(nullptr);
}

void releaseLater(QWidget* view) {
  if (view == nullptr || isReleased(view)) return;
  view->setProperty(kReleased, true);
  view->hide();
  // Only a view in a window on screen may be what a screen reader spoke last. One in a view already
  // released goes with it; one in no window would be deleted by nothing but this, should the program
  // end within the wait; and a window that is being destroyed is hidden first.
  QWidget* window = view->window();
  bool inReleased = false;
  for (QWidget* up = view->parentWidget(); up != nullptr && !inReleased; up = up->parentWidget()) {
    inReleased = isReleased(up);
  }
  if (window == view || !window->isVisible() || inReleased) {
    view->deleteLater();
    return;
  }
  view->setParent(heldViewsOf(window));
  // Gone sooner with its window, which takes the wait with it.
  QTimer::singleShot(kReleaseGraceMs, view, [view] { view->deleteLater(); });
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
