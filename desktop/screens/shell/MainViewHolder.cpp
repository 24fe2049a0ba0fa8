/*
 * Passes the main unit's placement calls to one MainScreen, built in the constructor so it exists
 * before any child is shown. Each child's widget, found with viewOf, goes to the sidebar, content
 * or overlay slot.
 */
#include "desktop/screens/shell/MainViewHolder.h"

#include "desktop/screens/shell/MainScreen.h"

namespace pelmora {

MainViewHolder::MainViewHolder() { screen(); }

MainScreen* MainViewHolder::screen() {
  return screen_.get([] { return new MainScreen(); });
}

void MainViewHolder::setDelegate(std::weak_ptr<MainViewDelegate> delegate) {
  // The screen holds the delegate weakly, as the holder does.
  screen()->setOnChooseTab([delegate](std::size_t position) {
    // The delegate is locked at each shortcut; once it is gone, the shortcut does nothing.
    if (auto live = delegate.lock()) live->didChooseTab(position);
  });
  delegate_.set(std::move(delegate));
}

QWidget* MainViewHolder::makeNSView() { return screen(); }

// The model is ignored: this holder only places child views.
void MainViewHolder::renderMain(const MainViewModel& /*viewModel*/) {}

void MainViewHolder::showHouseholdNotice(const std::string& text) {
  screen()->showNotice(QString::fromStdString(text));
}

void MainViewHolder::showTabBar(std::shared_ptr<SideMenuViewControllable> child) {
  screen()->showSidebar(viewOf(child));
}

void MainViewHolder::showContent(std::shared_ptr<ViewControllable> child) { screen()->showContent(viewOf(child)); }

void MainViewHolder::clearContent() { screen()->clearContent(); }

void MainViewHolder::showCrashOverlay(std::shared_ptr<CrashViewControllable> child) {
  screen()->showOverlay(viewOf(child));
}

void MainViewHolder::hideCrashOverlay() { screen()->hideOverlay(); }

}  // namespace pelmora
