#pragma once

#include "desktop/host/SystemPackageUpdater.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <string>

class QMenuBar;

namespace pelmora {

class MainWindow;
class RibsHost;

// The normal run and the preview windows: starts the core (or builds the preview), puts its view
// into the one main window with the menus, and shows it. Closing the window quits the program.
class AppDelegate final : public QObject {
  Q_OBJECT

 public:
  // How long a start restored onto the dashboard waits at most for its first load before the
  // window shows: about what a person takes for instant, so a slow service never holds it back.
  static constexpr std::chrono::milliseconds kFirstLoadCap{100};

  explicit AppDelegate(std::string apiBaseUrl, std::chrono::milliseconds firstLoadCap = kFirstLoadCap);
  ~AppDelegate() override;

  // Builds the window and shows it, at once or, restored onto the dashboard, once its first load
  // is presented (within the cap).
  void applicationDidFinishLaunching();

  MainWindow* window() const { return window_.get(); }
  RibsHost* host() const { return host_.get(); }

 private:
  void buildMenus(QMenuBar* bar);
  // Shows, raises and activates the window the first time; later calls do nothing.
  void showWindow();
  void writeWindowId() const;

  std::string apiBaseUrl_;
  std::chrono::milliseconds firstLoadCap_;
  SystemPackageUpdater updater_;
  // Declared before the window, so the window (and the views it holds) goes first.
  std::unique_ptr<RibsHost> host_;
  std::unique_ptr<MainWindow> window_;
  bool shown_ = false;
};

}  // namespace pelmora
