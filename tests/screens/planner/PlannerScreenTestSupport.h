#pragma once

#include "desktop/kit/TamselButton.h"
#include "tests/screens/ScreenTestSupport.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {

// A user's click at `at` in `widget`'s coordinates, delivered to the window: it lands on whatever
// lies there, as a real click would.
inline void userClick(QWidget* widget, QPoint at) {
  QWidget* window = widget->window();
  const QPoint point = widget->mapTo(window, at);
  QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
  QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
  pumpEvents();
}

// The widgets of that type under `root` that are on screen, in the order they were made.
template <class Widget>
std::vector<Widget*> shown(QWidget* root) {
  std::vector<Widget*> result;
  for (Widget* widget : root->findChildren<Widget*>()) {
    if (widget->isVisibleTo(root)) {
      result.push_back(widget);
    }
  }
  return result;
}

// The kit button on screen under `root` with that title, or nothing.
inline TamselButton* buttonTitled(QWidget* root, const QString& title) {
  for (TamselButton* button : shown<TamselButton>(root)) {
    if (button->title() == title && button->isVisible()) {
      return button;
    }
  }
  return nullptr;
}

inline std::vector<std::string> take(std::vector<std::string>& calls) { return std::exchange(calls, {}); }

}  // namespace pelmora::testing
