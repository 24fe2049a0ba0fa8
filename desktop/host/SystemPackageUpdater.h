#pragma once

class QWidget;

namespace pelmora {

// Backs "Check for Updates…". Pelmora is installed from the system's packages, so it downloads
// nothing itself: the item says where updates come from, in a window-modal box opened without a
// nested event loop.
class SystemPackageUpdater {
 public:
  void checkForUpdates(QWidget* window);
};

}  // namespace pelmora
