#pragma once

// Double clicks as the mouse sends them, for the kit's tests and the screens' alike.

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <vector>

namespace pelmora::testing {

// A double click at `at` in the window whose first click changes what stands there (a row's
// Delete: the next row's slides under the pointer; a "+": a form's Save comes where it was), as a
// real mouse sends it: a press and a release, then, as near in time as a user's hand, a press the
// window makes a double click, and its release (an X server sends the same four events, some
// 80 ms apart for a quick hand). `between` is the program's work after the first click.
inline void doubleClickAcross(QWindow* window, QPoint at, const std::function<void()>& between) {
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
  // The test's mouse puts a pause after every release so that clicks stay apart; not this one.
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
  between();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

// The mouse buttons' events a widget is sent, by type, in order.
class MouseEventsOf final : public QObject {
 public:
  explicit MouseEventsOf(QWidget* widget) { widget->installEventFilter(this); }
  std::vector<QEvent::Type> types;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
      types.push_back(type);
    }
    return false;
  }
};

}  // namespace pelmora::testing
