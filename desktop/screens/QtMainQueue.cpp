#include "desktop/screens/QtMainQueue.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace pelmora {

namespace {

// One piece of posted work, run when its receiver handles the event.
class WorkEvent final : public QEvent {
 public:
  explicit WorkEvent(Work work) : QEvent(type()), work_(std::move(work)) {}

  static QEvent::Type type() {
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
  }

  void run() { work_(); }

 private:
  Work work_;
};

class WorkReceiver final : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != WorkEvent::type()) return QObject::event(event);
    static_cast<WorkEvent*>(event)->run();
    return true;
  }
};

}  // namespace

QtMainQueue::QtMainQueue() : receiver_(std::make_unique<WorkReceiver>()) {}

QtMainQueue::~QtMainQueue() = default;

void QtMainQueue::post(Work work) {
  // Posting crosses threads safely; events left for a receiver that goes are deleted with it.
  // The core's work goes ahead of Qt's own pending layouts and repaints: a task resuming after a
  // request (the dashboard's next request, say) should not wait for a repaint that its own result
  // may make stale. Among themselves, works keep the order posted.
  QCoreApplication::postEvent(receiver_.get(), new WorkEvent(std::move(work)), Qt::HighEventPriority);
}

}  // namespace pelmora
