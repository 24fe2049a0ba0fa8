#pragma once

#include "desktop/host/SystemPackageUpdater.h"

#include <QObject>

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
  explicit AppDelegate(std::string apiBaseUrl);
  ~AppDelegate() override;

  void applicationDidFinishLaunching();

  MainWindow* window() const { return window_.get(); }
  RibsHost* host() const { return host_.get(); }

 private:
  void buildMenus(QMenuBar* bar);
  void writeWindowId() const;

  std::string apiBaseUrl_;
  SystemPackageUpdater updater_;
  // Declared before the window, so the window (and the views it holds) goes first.
  std::unique_ptr<RibsHost> host_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace pelmora
