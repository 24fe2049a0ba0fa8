// The floor of the start-up figures: a bare Qt Widgets program that shows one empty window of the
// signed-in window's size and quits once that window is first painted (with --stay it stays until it
// is killed, so that a screen watcher sees its picture settle). It prints the wall-clock time in
// microseconds at that moment, right after the frame went to the window system, so that startup.sh
// measures it from before exec the same way it measures the real program.

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <string_view>

namespace {

long long epochMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// A paint event comes before the frame is flushed; a queued call runs once that event, the flush
// included, has been handled.
class FirstPaint final : public QObject {
 public:
  explicit FirstPaint(bool stay) : stay_(stay) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            std::printf("%lld\n", epochMicroseconds());
            std::fflush(stdout);
            if (!stay_) QApplication::quit();
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool stay_;
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Empty"));
  window.resize(960, 760);
  FirstPaint watcher(argc == 2 && std::string_view(argv[1]) == "--stay");
  window.installEventFilter(&watcher);
  window.show();
  return QApplication::exec();
}
