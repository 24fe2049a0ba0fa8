/*
 * Makes the home screen on first use, wiring each of its actions to the delegate. It also places
 * the account page over that screen as a modal. makeNSView and renderHome both go through
 * screen(), so they share one screen.
 */
#include "desktop/screens/home/HomeViewHolder.h"

#include "desktop/screens/home/HomeScreen.h"
#include "desktop/screens/home/SettingsViewHolder.h"

namespace pelmora {

HomeScreen* HomeViewHolder::screen() {
  // The factory calls shared_from_this, so the holder must already be owned by a shared_ptr. The
  // actions follow the field order of HomeScreen::Actions: account, enable, settings, centre,
  // fit-all, try again.
  return screen_.get([this] {
    auto self = shared_from_this();
    return new HomeScreen(HomeScreen::Actions{
        delegateAction(self, [](HomeViewDelegate& d) { d.didTapAccount(); }),
        delegateAction(self, [](HomeViewDelegate& d) { d.enableLocation(); }),
        delegateAction(self, [](HomeViewDelegate& d) { d.didTapOpenSystemSettings(); }),
        delegateAction(self, [](HomeViewDelegate& d) { d.didTapCenterOnMe(); }),
        delegateAction(self, [](HomeViewDelegate& d) { d.didTapFitAll(); }),
        delegateAction(self, [](HomeViewDelegate& d) { d.didTapTryAgainMap(); }),
    });
  });
}

QWidget* HomeViewHolder::makeNSView() {
  HomeScreen* view = screen();
  modal_.setHost(view);
  postDidAppear(shared_from_this());
  return view;
}

void HomeViewHolder::renderHome(const HomeViewModel& viewModel) { screen()->render(viewModel); }

void HomeViewHolder::showSettings(std::shared_ptr<SettingsViewControllable> child) {
  auto settings = childHolder<SettingsViewHolder>(child);
  // When the child is not a settings holder, nothing is presented.
  if (!settings) return;
  QWidget* content = settings->makeNSView();
  modal_.present(content, "Account", "Done", delegateAction(settings, [](SettingsViewDelegate& d) { d.didTapBack(); }),
                 nullptr);
  settings->tellArrival("Account");
}

}  // namespace pelmora
