#include "desktop/screens/QtMainQueue.h"
#include "platform/async/MainExecutor.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// One application object for the whole run, with the core's main queue on its event loop, as in
// the program. The offscreen platform keeps the tests independent of a display server.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  int result = 0;
  {
    pelmora::QtMainQueue queue;
    pelmora::MainExecutor::install(&queue);
    result = RUN_ALL_TESTS();
    pelmora::MainExecutor::install(nullptr);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return result;
}
