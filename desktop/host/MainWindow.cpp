#include "desktop/host/MainWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>

namespace pelmora {

MainWindow::MainWindow(QWidget* content, int contentWidth) {
  setWindowTitle(QStringLiteral("Pelmora"));
  setCentralWidget(content);
  content->setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(contentWidth, kContentHeight);
}

void MainWindow::placeOnScreen() {
  // The content area gets the asked size; the menu bar comes on top of it.
  resize(width(), kContentHeight + menuBar()->sizeHint().height());
  QSettings settings;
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
  saveFrame();
  QMainWindow::closeEvent(event);
}

}  // namespace pelmora
