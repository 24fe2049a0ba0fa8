#include "desktop/host/Application.h"

#include "desktop/host/AppDelegate.h"
#include "desktop/host/ApplicationIdentity.h"
#include "desktop/host/DeveloperModes.h"
#include "desktop/host/HostEnvironment.h"
#include "desktop/host/KeychainSecureStore.h"
#include "desktop/host/SessionSeeding.h"
#include "desktop/host/StartupTrace.h"
#include "desktop/screens/QtMainQueue.h"
#include "platform/async/MainExecutor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>

#include <chrono>
#include <cstdio>
#include <memory>

namespace pelmora {

namespace {

// How long a restored start holds its window back for the first load: the developer variable
// PELMORA_FIRST_LOAD_CAP_MS (whole milliseconds, at most ten minutes), else the default. A test
// that checks the first picture on a loaded machine sets it wide, so the cap never decides it.
std::chrono::milliseconds firstLoadCap() {
  constexpr int kLongest = 600000;
  const auto text = HostEnvironment::value("PELMORA_FIRST_LOAD_CAP_MS");
  bool ok = false;
  const int milliseconds = text ? QString::fromStdString(*text).toInt(&ok) : 0;
  return ok && milliseconds >= 0 && milliseconds <= kLongest ? std::chrono::milliseconds(milliseconds)
                                                             : AppDelegate::kFirstLoadCap;
}

// Installs the Qt event loop as the core's main queue for as long as it lives.
class InstalledMainQueue final {
 public:
  InstalledMainQueue() { MainExecutor::install(&queue_); }
  ~InstalledMainQueue() { MainExecutor::install(nullptr); }
  InstalledMainQueue(const InstalledMainQueue&) = delete;
  InstalledMainQueue& operator=(const InstalledMainQueue&) = delete;

 private:
  QtMainQueue queue_;
};

// The unit tree cancels its tasks when it goes; a task waiting on a request ends through the main
// queue. Serving the queue a little longer lets those ends run, so no task is left half done at exit.
void finishCancelledWork() {
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < 100) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

}  // namespace

int runPelmora(int argc, char** argv) {
  // Before any other thread exists: the secrets leave the environment at once.
  HostEnvironment::captureSecrets();
  StartupTrace::open(HostEnvironment::value("PELMORA_STARTUP_TRACE"));
  StartupTrace::mark("main");
  const ApiBaseUrl baseUrl = resolveApiBaseUrl(HostEnvironment::value("PELMORA_API_BASE_URL"));
  if (!baseUrl.error.empty()) {
    std::fprintf(stderr, "%s\n", baseUrl.error.c_str());
    return 1;
  }
  // The stored sign-in is read from the keyring before the first window; connecting to it and
  // reading the tokens meanwhile takes that wait off the start.
  KeychainSecureStore::connectEarly(kApplicationId, {kSessionAccessTokenKey, kSessionRefreshTokenKey});

  QApplication::setOrganizationName(QString::fromLatin1(kOrganisationName));
  QApplication::setApplicationName(QString::fromLatin1(kApplicationName));
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
  QApplication::setWindowIcon(QIcon::fromTheme(QString::fromLatin1(kDesktopFileName)));
  InstalledMainQueue mainQueue;
  StartupTrace::mark("qt-application");
  StartupTrace::watchPaints();

  if (const auto renderPath = HostEnvironment::value("PELMORA_RENDER")) {
    const int status = DeveloperModes::render(QString::fromStdString(*renderPath));
    finishCancelledWork();
    return status;
  }

  auto delegate = std::make_unique<AppDelegate>(baseUrl.url, firstLoadCap());
  delegate->applicationDidFinishLaunching();
  const int status = QApplication::exec();
  delegate.reset();
  finishCancelledWork();
  return status;
}

}  // namespace pelmora
