#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <vector>

namespace pelmora {

// The one way a view that may hold the keyboard leaves the screen. A screen reader speaks a move of
// the keyboard after the fact: for the control that has the keyboard now it asks the one it spoke
// last for its parent, and with that control gone, or out of the window, it says nothing at all. So
// a view let go never leaves its window at once: it moves, hidden, into a corner of the window that
// is never shown, where no list or tab bar counts it among its entries.
//
// Set aside, a view waits there for its owner to place it again. Released, it goes a moment later
// (or once control is back in the event loop when its window is not on screen, or when it is a
// window itself), so a view may also go away from inside its own click handler; one inside a view
// already released goes with that one. Callers never need to ask which of these a view is: one set
// aside or released is no longer where it was.
void removeFromSuperview(QWidget* view);
void releaseLater(QWidget* view);

// Whether `view` was released: it goes by itself, and whoever held it holds it no more.
bool isReleased(const QWidget* view);

// Whether `view` is still where it was placed under `root`: neither it nor anything up to `root` was
// set aside or released.
bool isInUse(const QWidget* view, const QWidget* root);

// The widgets of type T under `root` that are in use (see isInUse).
template <class T>
std::vector<T*> findInUse(QWidget* root, const QString& name = {}) {
  std::vector<T*> found;
  for (T* widget : root->findChildren<T*>(name)) {
    if (isInUse(widget, root)) found.push_back(widget);
  }
  return found;
}

}  // namespace pelmora
