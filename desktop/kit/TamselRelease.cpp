#include "desktop/kit/TamselRelease.h"

#include <QTimer>

namespace pelmora {

namespace {

constexpr const char* kReleased = "pelmora.released";
constexpr const char* kAside = "pelmora.releasedViews";
// How long a released view stays before it goes: long enough for a screen reader to ask about the
// control in it that it spoke last.
constexpr int kReleaseGraceMs = 2000;

bool isAsideCorner(const QWidget* view) { return view->objectName() == QLatin1String(kAside); }

// The window's hidden corner, made on first use.
QWidget* asideCornerOf(QWidget* window) {
  auto* corner = window->findChild<QWidget*>(kAside, Qt::FindDirectChildrenOnly);
  if (corner == nullptr) {
    corner = new QWidget(window);
    corner->setObjectName(kAside);
    corner->hide();
  }
  return corner;
}

bool insideReleased(const QWidget* view) {
  for (const QWidget* up = view->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (isReleased(up)) return true;
  }
  return false;
}

// Hides the view and, when its window is on screen, moves it into the window's corner: a window
// not on screen holds nothing a reader spoke, and one that is being destroyed is hidden first (no
// corner is made in it). False when the view stays where it is.
bool moveAside(QWidget* view) {
  view->hide();
  QWidget* window = view->window();
  if (window == view || !window->isVisible()) return false;
  QWidget* corner = asideCornerOf(window);
  if (view->parentWidget() != corner) view->setParent(corner);
  return true;
}

}  // namespace

void removeFromSuperview(QWidget* view) {
  if (view == nullptr || view->parentWidget() == nullptr) return;
  // Out of a window not on screen it leaves the window, as nothing there needs it.
  if (!moveAside(view)) view->setParent(nullptr);
}

void releaseLater(QWidget* view) {
  if (view == nullptr || isReleased(view)) return;
  view->setProperty(kReleased, true);
  if (insideReleased(view)) {
    view->hide();
    return;
  }
  if (!moveAside(view)) {
    view->deleteLater();
    return;
  }
  // Should the program end within the wait, the view goes with its window.
  QTimer::singleShot(kReleaseGraceMs, view, [view] { view->deleteLater(); });
}

bool isReleased(const QWidget* view) { return view->property(kReleased).toBool(); }

bool isInUse(const QWidget* view, const QWidget* root) {
  for (const QWidget* up = view; up != nullptr && up != root; up = up->parentWidget()) {
    if (isReleased(up) || isAsideCorner(up)) return false;
  }
  return true;
}

}  // namespace pelmora
