#include "desktop/screens/QtMainQueue.h"
#include "platform/async/MainExecutor.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

// One application with the core's main queue on its event loop, offscreen unless told otherwise.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  pelmora::QtMainQueue queue;
  pelmora::MainExecutor::install(&queue);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  pelmora::MainExecutor::install(nullptr);
  return 0;
}
