#include "desktop/screens/QtMainQueue.h"

#include <QMetaObject>

#include <utility>

namespace pelmora {

QtMainQueue::QtMainQueue() : receiver_(std::make_unique<QObject>()) {}

QtMainQueue::~QtMainQueue() = default;

void QtMainQueue::post(Work work) {
  // A queued call crosses threads safely and is discarded with its receiver.
  QMetaObject::invokeMethod(
      receiver_.get(), [work = std::move(work)]() mutable { work(); }, Qt::QueuedConnection);
}

}  // namespace pelmora
