#include "desktop/kit/TamselFocus.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselPaint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace pelmora::TamselFocus {

namespace {
constexpr qreal kBand = 2;
constexpr qreal kHalo = 1;
}  // namespace

namespace {

// Watches every mouse press: a press means the user is on the mouse again, so the window's
// controls stop showing focus rings until the next Tab sets the flag again. Without it a control
// the keyboard focused keeps its ring after a click elsewhere, since clicks on controls do not
// move the focus.
class MousePressWatcher final : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) {
      return false;
    }
    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (!window->testAttribute(Qt::WA_KeyboardFocusChange)) {
      return false;
    }
    window->setAttribute(Qt::WA_KeyboardFocusChange, false);
    if (QWidget* focused = window->focusWidget()) {
      // Some controls have their ring drawn by their parent (the navigation bar's).
      focused->update();
      if (focused->parentWidget() != nullptr) {
        focused->parentWidget()->update();
      }
    }
    return false;
  }
};

void watchMousePresses() {
  static QObject* watcher = nullptr;
  if (watcher != nullptr || QCoreApplication::instance() == nullptr) {
    return;
  }
  watcher = new MousePressWatcher(QCoreApplication::instance());
  QObject::connect(watcher, &QObject::destroyed, [] { watcher = nullptr; });
  QCoreApplication::instance()->installEventFilter(watcher);
}

bool isTabStop(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr && widget->isEnabled();
}

void collectStops(QWidget* parent, std::vector<QWidget*>& stops) {
  std::vector<QWidget*> children;
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child != nullptr && !child->isWindow() && child->isVisible()) {
      children.push_back(child);
    }
  }
  // Reading order: top to bottom, then leading to trailing. Stable, so widgets at one spot keep
  // the order they were added in.
  std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
    const QPoint p = a->geometry().topLeft();
    const QPoint q = b->geometry().topLeft();
    return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x();
  });
  for (QWidget* child : children) {
    if (isTabStop(child)) {
      stops.push_back(child);
    }
    collectStops(child, stops);
  }
}

}  // namespace

void makeTabStop(QWidget* control) {
  watchMousePresses();
  control->setFocusPolicy(Qt::TabFocus);
}

void showRingsIn(QWidget* widget) {
  if (widget != nullptr) widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

bool ringsShowIn(const QWidget& widget) { return widget.window()->testAttribute(Qt::WA_KeyboardFocusChange); }

void moveByKey(QWidget* control) {
  if (control == nullptr) return;
  showRingsIn(control);
  control->setFocus(Qt::ShortcutFocusReason);
}

bool showsRing(const QWidget& control) { return control.hasFocus() && ringsShowIn(control); }

std::vector<QWidget*> tabStops(QWidget* scope) {
  std::vector<QWidget*> stops;
  if (scope != nullptr) {
    collectStops(scope, stops);
  }
  return stops;
}

bool moveInReadingOrder(QWidget* scope, bool next) {
  if (!scope->isVisible()) {
    return false;
  }
  QWidget* current = QApplication::focusWidget();
  if (current != nullptr && !current->isVisible() && scope->isAncestorOf(current)) {
    scope->setFocus(Qt::OtherFocusReason);
    return true;
  }
  const std::vector<QWidget*> stops = tabStops(scope);
  if (stops.empty()) {
    scope->setFocus(Qt::OtherFocusReason);
    return true;
  }
  // The focus may sit inside a compound stop (the line edit of a spin box).
  auto at = stops.end();
  for (QWidget* holder = current; holder != nullptr && holder != scope && at == stops.end();
       holder = holder->parentWidget()) {
    at = std::find(stops.begin(), stops.end(), holder);
  }
  std::size_t index = 0;
  if (at == stops.end()) {
    index = next ? 0 : stops.size() - 1;
  } else {
    const auto position = static_cast<std::size_t>(at - stops.begin());
    index = next ? (position + 1) % stops.size() : (position + stops.size() - 1) % stops.size();
  }
  stops[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool isSpace(const QKeyEvent* event) { return event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier; }

bool isReturn(const QKeyEvent* event) {
  const bool key = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  return key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

int arrowStep(const QKeyEvent* event) {
  if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    return 0;
  }
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      return -1;
    case Qt::Key_Right:
    case Qt::Key_Down:
      return 1;
    default:
      return 0;
  }
}

void paintRing(QPainter& painter, const QRectF& rect, qreal radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  const qreal bandInset = kBand / 2;
  painter.setPen(QPen(TamselShade::white(), kHalo));
  const qreal haloInset = kBand + kHalo / 2;
  painter.drawPath(TamselPaint::roundedRect(rect.adjusted(haloInset, haloInset, -haloInset, -haloInset),
                                            std::max<qreal>(0, radius - haloInset)));
  painter.setPen(QPen(Tamsel::accent(), kBand));
  painter.drawPath(TamselPaint::roundedRect(rect.adjusted(bandInset, bandInset, -bandInset, -bandInset),
                                            std::max<qreal>(0, radius - bandInset)));
  painter.restore();
}

std::vector<QColor> ringColors() { return {Tamsel::accent(), TamselShade::white()}; }

void paintRingIfFocused(QPainter& painter, const QWidget& widget, const QRectF& rect, qreal radius) {
  // Text fields show their focus however it came: a click into one is where typing goes.
  const bool textField = (widget.focusPolicy() & Qt::ClickFocus) != 0;
  if (textField ? widget.hasFocus() : showsRing(widget)) {
    paintRing(painter, rect, radius);
  }
}

void noteFocusIn(QWidget& control, Qt::FocusReason reason) {
  if (reason == Qt::MouseFocusReason) control.window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
}

}  // namespace pelmora::TamselFocus
