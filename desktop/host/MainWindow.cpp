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
  const bool restored = !frame.isEmpty() && restoreGeometry(frame);
  const QScreen* screen = restored ? this->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) fitInto(screen->availableGeometry(), !restored);
}

// A large scale factor makes the screen's area smaller than the window: the window then shrinks
// towards its minimum, and a frame still too large starts at the area's top left, so its title and
// menu bar are never above the screen.
void MainWindow::fitInto(const QRect& area, bool centre) {
  const QSize frameExtra = frameGeometry().size() - size();
  resize(size().boundedTo(area.size() - frameExtra).expandedTo(minimumSizeHint()));
  QRect frame = frameGeometry();
  if (centre) frame.moveCenter(area.center());
  const int x = std::max(area.left(), std::min(frame.left(), area.left() + area.width() - frame.width()));
  const int y = std::max(area.top(), std::min(frame.top(), area.top() + area.height() - frame.height()));
  move(x, y);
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
