#include "desktop/host/TabShortcuts.h"

#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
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

// The page that holds the window before the tabs exist says why the key moved nothing: the join
// page that follows a refused invite at sign-up, or the pages of signing in.
void tellNoTabs(QWidget* window) {
  const bool joinPage = !findInUse<QWidget>(window, QStringLiteral("join")).empty();
  TamselLabel::speak(window, joinPage
                                 ? QStringLiteral("No tabs yet. Join a family, or choose Not now to go on to Home.")
                                 : QStringLiteral("No tabs yet. Sign in or create an account first."));
}

}  // namespace

void installTabShortcuts(QWidget* window) {
  for (std::size_t position = 0; position < 9; ++position) {
    const auto digit = static_cast<Qt::Key>(static_cast<int>(Qt::Key_1) + static_cast<int>(position));
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | digit), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [window, position] {
      MainScreen* screen = signedInScreen(window);
      if (screen == nullptr) {
        tellNoTabs(window);
        return;
      }
      // Keys chose the tab: where the keyboard lands shows its ring.
      TamselFocus::showRingsIn(window);
      screen->chooseTab(position);
    });
  }
}

}  // namespace pelmora
