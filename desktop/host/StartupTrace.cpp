#include "desktop/host/StartupTrace.h"

#include "desktop/kit/TamselLabel.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace pelmora {

namespace {

std::FILE* traceFile = nullptr;

long long epochMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

long long cpuMicroseconds(clockid_t clock) {
  timespec time{};
  if (clock_gettime(clock, &time) != 0) return 0;
  return static_cast<long long>(time.tv_sec) * 1000000 + time.tv_nsec / 1000;
}

// Whether the dashboard's first load has been drawn into the widgets: until it answers, the budget
// line holds the empty value's dash.
bool dashboardLoaded() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const auto* line = window->findChild<const TamselLabel*>(QStringLiteral("home.summary.budget"));
    if (line != nullptr && line->isVisible() && !line->text().isEmpty() &&
        line->text() != QString::fromUtf8("\u2014")) {
      return true;
    }
  }
  return false;
}

// Paint events come before their frame is flushed to the window system; a queued call runs once the
// event that paints the frame, the flush included, has been handled, so each milestone is taken
// after its frame. Whether the dashboard is in a frame is decided as the frame begins to paint, so
// data arriving after it never counts for it.
class PaintWatcher final : public QObject {
 public:
  explicit PaintWatcher(QObject* parent) : QObject(parent) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !framePending_) noticeFrame();
    return QObject::eventFilter(watched, event);
  }

 private:
  void noticeFrame() {
    framePending_ = true;
    const bool loaded = dashboardLoaded();
    QMetaObject::invokeMethod(
        this,
        [this, loaded] {
          framePending_ = false;
          if (!firstSeen_) StartupTrace::mark("first-paint");
          firstSeen_ = true;
          StartupTrace::mark("frame");
          if (!loaded) return;
          StartupTrace::mark("painted-with-data");
          QApplication::instance()->removeEventFilter(this);
        },
        Qt::QueuedConnection);
  }

  bool framePending_ = false;
  bool firstSeen_ = false;
};

}  // namespace

void StartupTrace::open(const std::optional<std::string>& path) {
  if (!path || path->empty() || traceFile != nullptr) return;
  traceFile = std::fopen(path->c_str(), "a");
}

void StartupTrace::mark(const char* milestone) {
  if (traceFile == nullptr) return;
  // Beside the wall clock, the CPU time of the calling thread and of the whole process: where the
  // start waited, and what its other threads (the keyring's, the transport's) took meanwhile.
  std::fprintf(traceFile, "%lld %s %lld %lld\n", epochMicroseconds(), milestone,
               cpuMicroseconds(CLOCK_THREAD_CPUTIME_ID), cpuMicroseconds(CLOCK_PROCESS_CPUTIME_ID));
  std::fflush(traceFile);
}

void StartupTrace::watchPaints() {
  if (traceFile == nullptr) return;
  QCoreApplication* application = QApplication::instance();
  application->installEventFilter(new PaintWatcher(application));
}

}  // namespace pelmora
