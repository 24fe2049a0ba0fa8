#include "desktop/host/AppDelegate.h"

#include "desktop/host/DeveloperModes.h"
#include "desktop/host/HostEnvironment.h"
#include "desktop/host/MainWindow.h"
#include "desktop/host/RibsHost.h"
#include "desktop/host/StartupTrace.h"
#include "desktop/screens/shared/NSViewRenderable.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QSaveFile>
#include <QTimer>

#include <utility>

namespace pelmora {

namespace {

// The edit commands go to whatever widget has the keyboard focus, when it knows them.
void sendToFocus(const char* method) {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) {
    return;
  }
  const QByteArray signature = QByteArray(method) + "()";
  if (focus->metaObject()->indexOfMethod(signature.constData()) < 0) {
    return;
  }
  QMetaObject::invokeMethod(focus, method);
}

QAction* addItem(QMenu* menu, const QString& title, const QKeySequence& key, std::function<void()> action) {
  QAction* item = menu->addAction(title);
  item->setShortcut(key);
  QObject::connect(item, &QAction::triggered, menu, std::move(action));
  return item;
}

}  // namespace

AppDelegate::AppDelegate(std::string apiBaseUrl, std::chrono::milliseconds firstLoadCap)
    : apiBaseUrl_(std::move(apiBaseUrl)), firstLoadCap_(firstLoadCap) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
  QWidget* content = nullptr;
  int contentWidth = 960;
  if (auto preview = DeveloperModes::preview(HostEnvironment::value("PELMORA_DEMO_WINDOW"))) {
    content = preview->view;
    contentWidth = preview->contentWidth;
  } else {
    RibsHost::Platform platform = RibsHost::standardPlatform(apiBaseUrl_);
    StartupTrace::mark("platform");
    host_ = std::make_unique<RibsHost>(HostEnvironment::isPresent("PELMORA_SEED"), std::move(platform));
    StartupTrace::mark("unit-tree");
    // The root restores the sign-in and puts landing or main into its view before anything shows.
    host_->router()->launch();
    StartupTrace::mark("launched");
    content = viewOf(host_->router()->viewControllable());
    if (content == nullptr) {
      content = new QWidget;
    }
  }
  window_ = std::make_unique<MainWindow>(content, contentWidth);
  buildMenus(window_->menuBar());
  window_->placeOnScreen();
  // Restored onto the dashboard, the window waits for its first load, so that its first frame
  // holds the data rather than an empty dashboard repainted a moment later. The event loop serves
  // the answers meanwhile. A slow or absent service holds it back no longer than the cap.
  if (host_ != nullptr && host_->whenLaunchPresented([this] { showWindow(); })) {
    StartupTrace::mark("window-held");
    QTimer::singleShot(firstLoadCap_, this, [this] { showWindow(); });
    return;
  }
  showWindow();
}

void AppDelegate::showWindow() {
  if (window_ == nullptr || shown_) return;
  shown_ = true;
  window_->show();
  window_->raise();
  window_->activateWindow();
  StartupTrace::mark("window-shown");
  writeWindowId();
}

void AppDelegate::buildMenus(QMenuBar* bar) {
  // No "Hide Others" or "Show All": X11 and Wayland have no such thing for an application.
  // Alt and a title's underlined letter open its menu, as in every Linux program; F10 opens the
  // first, which Qt leaves to the program.
  QMenu* application = bar->addMenu(QStringLiteral("&Pelmora"));
  application->setObjectName(QStringLiteral("menu.application"));
  addItem(application, QString::fromUtf8("Check for Updates\u2026"), QKeySequence(),
          [this] { updater_.checkForUpdates(window_.get()); });
  application->addSeparator();
  addItem(application, QStringLiteral("Hide Pelmora"), QKeySequence(Qt::CTRL | Qt::Key_H),
          [this] { window_->showMinimized(); });
  application->addSeparator();
  addItem(application, QStringLiteral("Quit Pelmora"), QKeySequence(Qt::CTRL | Qt::Key_Q),
          [this] { window_->close(); });

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("menu.edit"));
  addItem(edit, QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), [] { sendToFocus("undo"); });
  addItem(edit, QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [] { sendToFocus("redo"); });
  edit->addSeparator();
  addItem(edit, QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), [] { sendToFocus("cut"); });
  addItem(edit, QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), [] { sendToFocus("copy"); });
  addItem(edit, QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), [] { sendToFocus("paste"); });
  addItem(edit, QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A), [] { sendToFocus("selectAll"); });

  auto* openFirst = new QAction(bar->window());
  openFirst->setObjectName(QStringLiteral("menu.open"));
  openFirst->setShortcut(QKeySequence(Qt::Key_F10));
  openFirst->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(openFirst, &QAction::triggered, bar, [bar] { bar->setActiveAction(bar->actions().value(0)); });
  bar->window()->addAction(openFirst);
}

void AppDelegate::writeWindowId() const {
  const auto path = HostEnvironment::value("PELMORA_WINDOW_ID_FILE");
  if (!path.has_value()) {
    return;
  }
  // Atomic: a reader never sees half a number. A failure leaves the program running.
  QSaveFile file(QString::fromStdString(*path));
  if (!file.open(QIODevice::WriteOnly)) {
    return;
  }
  file.write(QByteArray::number(static_cast<qulonglong>(window_->winId())));
  file.commit();
}

}  // namespace pelmora
