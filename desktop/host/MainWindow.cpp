#include "desktop/host/MainWindow.h"

#include "desktop/host/TabShortcuts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <QSettings>

namespace pelmora {

MainWindow::MainWindow(QWidget* content, int contentWidth) {
  setWindowTitle(QStringLiteral("Pelmora"));
  setCentralWidget(content);
  // Qt cannot show a window below its minimum, so a narrower preview's own width is its minimum.
  content->setMinimumSize(std::min(contentWidth, int(kMinimumWidth)), kMinimumHeight);
  resize(contentWidth, kContentHeight);
  frameSave_.setSingleShot(true);
  frameSave_.setInterval(kFrameSaveDelayMs);
  connect(&frameSave_, &QTimer::timeout, this, [this] { saveFrame(); });
  installTabShortcuts(this);
}

void MainWindow::placeOnScreen() {
  // The content area gets the asked size; the menu bar comes on top of it.
  resize(width(), kContentHeight + menuBar()->sizeHint().height());
  QSettings settings;
  placed_ = true;
  const QByteArray frame = settings.value(QString::fromLatin1(kFrameKey)).toByteArray();
  if (!frame.isEmpty() && restoreGeometry(frame)) {
    return;
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect centred(QPoint(0, 0), frameGeometry().size());
    centred.moveCenter(screen->availableGeometry().center());
    move(centred.topLeft());
  }
}

void MainWindow::saveFrame() const {
  QSettings settings;
  settings.setValue(QString::fromLatin1(kFrameKey), saveGeometry());
  settings.sync();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  frameSave_.stop();
  saveFrame();
  QMainWindow::closeEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  frameChanged();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  frameChanged();
}

// A drag sends many moves: the frame is written once it has stayed still for a moment.
void MainWindow::frameChanged() {
  if (placed_ && isVisible()) frameSave_.start();
}

}  // namespace pelmora
