#pragma once

#include <QMainWindow>

namespace pelmora {

// The one main window: its frame is kept in the settings under "PelmoraMainWindow" when it closes
// and put back at the next start; the first start centres it.
class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr const char* kFrameKey = "PelmoraMainWindow/frame";
  static constexpr int kContentHeight = 760;
  static constexpr int kMinimumWidth = 720;
  static constexpr int kMinimumHeight = 560;

  // `content` becomes the central widget (the window takes it), `contentWidth` wide.
  MainWindow(QWidget* content, int contentWidth);

  // Restores the saved frame, else centres the window on its screen.
  void placeOnScreen();
  void saveFrame() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace pelmora
