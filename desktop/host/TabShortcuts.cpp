#include "desktop/host/TabShortcuts.h"

#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/shell/MainScreen.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <cstddef>
#include <vector>

namespace pelmora {
namespace {

// The signed-in screen in the window now (hidden under a page counts): one let go does not.
MainScreen* signedInScreen(QWidget* window) {
  const std::vector<MainScreen*> screens = findInUse<MainScreen>(window);
  return screens.empty() ? nullptr : screens.front();
}

}  // namespace

void installTabShortcuts(QWidget* window) {
  for (std::size_t position = 0; position < 9; ++position) {
    const auto digit = static_cast<Qt::Key>(static_cast<int>(Qt::Key_1) + static_cast<int>(position));
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | digit), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [window, position] {
      MainScreen* screen = signedInScreen(window);
      if (screen == nullptr) return;
      // Keys chose the tab: where the keyboard lands shows its ring.
      TamselFocus::showRingsIn(window);
      screen->chooseTab(position);
    });
  }
}

}  // namespace pelmora
