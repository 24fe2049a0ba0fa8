#pragma once

// What the screens' tests share: a 960×760 window shown offscreen and made active (with the
// program's window shortcuts, Ctrl and a digit for the tabs), finding
// controls by object name, clicking and typing as a user would (through the window, so whatever
// lies over a control takes the click), pumping the event loop (the core's main queue with it),
// pixel probes, and writing what the window shows as screen-<name>.png in the build tree, and
// again at the smallest window the program allows, where the layout is checked too.

#include "desktop/host/TabShortcuts.h"
#include "desktop/kit/PinEdges.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "tests/screens/LayoutCheck.h"
#include "tests/support/Poll.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QSaveFile>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pelmora::testing {

// Runs posted events (the core's main queue among them) and pending deletions until both are
// drained, a few rounds at most so that self-reposting work cannot hang a test.
inline void pumpEvents(int rounds = 5) {
  for (int i = 0; i < rounds; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Pumps until `done()` holds or `timeout` passes (work from other threads arrives meanwhile). The
// bound only delays a failure: it is wide because a sanitised build on a busy two-core machine can
// take seconds for what takes milliseconds here.
inline bool pumpEventsUntil(const std::function<bool()>& done,
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) {
  return Poll(timeout).each([] { pumpEvents(1); }).pause([] { QTest::qWait(5); }).until(done);
}

// The test's top-level window: 960×760, shown and active. The view put into it fills it.
class ScreenWindow {
 public:
  static constexpr int kWidth = 960;
  static constexpr int kHeight = 760;
  // The smallest window the program allows.
  static constexpr int kMinimumWidth = 720;
  static constexpr int kMinimumHeight = 560;
  // A wide window, as on a large screen.
  static constexpr int kWideWidth = 1440;
  static constexpr int kWideHeight = 900;

  ScreenWindow() : window_(std::make_unique<QWidget>()) {
    window_->setObjectName("window");
    window_->resize(kWidth, kHeight);
    installTabShortcuts(window_.get());
  }
  ~ScreenWindow() {
    // A holder's view belongs to its holder, which may outlive the window. One its holder already
    // released waits, parented, for a timer that a test ends before: it goes with the window.
    if (view_ && !ownsView_ && !isReleased(view_)) view_->setParent(nullptr);
    window_.reset();
    pumpEvents(1);
  }
  ScreenWindow(const ScreenWindow&) = delete;
  ScreenWindow& operator=(const ScreenWindow&) = delete;

  QWidget* widget() const { return window_.get(); }

  // Fills the window with `view`, shows the window and waits until it is active. The view stays its
  // holder's; a view nobody else owns is given to the window with `adopt`.
  void show(QWidget* view);
  void adopt(QWidget* view) {
    ownsView_ = true;
    show(view);
  }

  // The widget with this object name anywhere in the window, or nothing.
  template <class T = QWidget>
  T* find(const QString& name) const {
    return window_->findChild<T*>(name);
  }

  // A visible one only: a page's control hidden under another page does not count.
  template <class T = QWidget>
  T* findVisible(const QString& name) const {
    for (T* candidate : window_->findChildren<T*>(name)) {
      if (candidate->isVisible()) return candidate;
    }
    return nullptr;
  }

  // A press and release of the left button at the control's centre, sent to the window, so the
  // widget under that point takes it. Then pumps.
  void click(QWidget* control) const;
  // Clicks the field and types into whatever took the focus.
  void type(QLineEdit* field, const QString& text) const;
  // A key stroke to the window, as the keyboard would send it (shortcuts included).
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;

  // What the window shows now, at ratio 1.
  QImage grab() const;
  // Writes the window as screen-<name>.png beside the test binary; then, shrunk to the smallest
  // window, as screen-<name>-720x560.png, and grown to a wide one, as screen-<name>-1440x900.png,
  // failing the test for every layout fault either shows (see layoutFaults). The window gets its
  // size back afterwards.
  bool save(const QString& name) const;

 private:
  std::unique_ptr<QWidget> window_;
  QPointer<QWidget> view_;
  bool ownsView_ = false;
};

inline void ScreenWindow::show(QWidget* view) {
  view_ = view;
  if (view != nullptr && view->parentWidget() != window_.get()) {
    view->setParent(window_.get());
    pinEdges(view, window_.get(), 0);
    view->show();
  }
  window_->show();
  window_->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  pumpEvents();
}

inline void ScreenWindow::click(QWidget* control) const {
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString() << " is not visible";
  const QPoint at = control->mapTo(window_.get(), control->rect().center());
  QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  pumpEvents();
}

inline void ScreenWindow::type(QLineEdit* field, const QString& text) const {
  ASSERT_NE(field, nullptr);
  click(field);
  ASSERT_EQ(QApplication::focusWidget(), field) << "the click did not give the field the keyboard";
  QTest::keyClicks(field, text);
  pumpEvents();
}

inline void ScreenWindow::key(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
  QTest::keyClick(window_->windowHandle(), key, modifiers);
  pumpEvents();
}

inline QImage ScreenWindow::grab() const { return window_->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

inline bool writePng(const QImage& image, const QString& name) {
  QSaveFile file(QDir(PELMORA_SCREENS_PNG_DIR).filePath("screen-" + name + ".png"));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!image.save(&file, "PNG")) return false;
  return file.commit();
}

inline bool ScreenWindow::save(const QString& name) const {
  if (!writePng(grab(), name)) return false;
  const QSize size = window_->size();
  bool written = true;
  for (const QSize& other : {QSize(kMinimumWidth, kMinimumHeight), QSize(kWideWidth, kWideHeight)}) {
    const QString sizeName = QString("%1x%2").arg(other.width()).arg(other.height());
    window_->resize(other);
    pumpEvents();
    written = writePng(grab(), name + "-" + sizeName) && written;
    for (const std::string& fault : layoutFaults(window_.get())) {
      ADD_FAILURE() << name.toStdString() << " at " << sizeName.toStdString() << ": " << fault;
    }
  }
  window_->resize(size);
  pumpEvents();
  return written;
}

inline bool sameColor(const QColor& a, const QColor& b, int tolerance = 3) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// The colour `top` shows when composed over `base`.
inline QColor over(const QColor& top, const QColor& base) {
  const double a = top.alphaF();
  auto mix = [a](int t, int b) { return static_cast<int>(t * a + b * (1 - a) + 0.5); };
  return QColor(mix(top.red(), base.red()), mix(top.green(), base.green()), mix(top.blue(), base.blue()));
}

// A view holder shown in a window, with a delegate that records what the holder sends it.
template <class Holder, class Delegate>
struct ShownHolder {
  std::shared_ptr<Holder> holder;
  std::shared_ptr<Delegate> delegate;
};

template <class Holder, class Delegate, class... HolderArgs>
ShownHolder<Holder, Delegate> showWithDelegate(ScreenWindow& window, HolderArgs&&... args) {
  ShownHolder<Holder, Delegate> shown{std::make_shared<Holder>(std::forward<HolderArgs>(args)...),
                                      std::make_shared<Delegate>()};
  shown.holder->setDelegate(shown.delegate);
  window.show(shown.holder->makeNSView());
  return shown;
}

// The colour at a point of an image, as "#rrggbb" for readable failures.
inline std::string colorAt(const QImage& image, QPoint at) { return image.pixelColor(at).name().toStdString(); }

}  // namespace pelmora::testing
