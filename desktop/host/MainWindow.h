#pragma once

#include <QMainWindow>
#include <QRect>
#include <QTimer>

namespace pelmora {

// The one main window: its frame is kept in the settings under "PelmoraMainWindow" as it changes
// (a moment after the last move or resize, and when it closes), so a kill or a crash keeps it, and
// put back at the next start; the first start centres it. A window whose content is narrower than
// the minimum width (a developer preview) starts at its own width, which is then its minimum.
class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr const char* kFrameKey = "PelmoraMainWindow/frame";
  static constexpr int kContentHeight = 760;
  static constexpr int kMinimumWidth = 720;
  static constexpr int kMinimumHeight = 560;
  // How long the frame must stay still before it is written.
  static constexpr int kFrameSaveDelayMs = 400;

  // `content` becomes the central widget (the window takes it), `contentWidth` wide.
  MainWindow(QWidget* content, int contentWidth);

  // Restores the saved frame, else centres the window on its screen; either way inside the
  // screen's available area as far as the minimum size allows.
  void placeOnScreen();
  void saveFrame() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void frameChanged();
  void fitInto(const QRect& area, bool centre);

  QTimer frameSave_;
  // Nothing is written until the window has been placed: the first moves are ours, not the user's.
  bool placed_ = false;
};

}  // namespace pelmora
