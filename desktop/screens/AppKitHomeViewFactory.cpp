/*
 * Gives the home tab a placeholder holder that keeps its delegate weakly, ignores every render and
 * show/hide call, and shows a PendingScreen labelled "home". Of its child factories only settings
 * gives a real one; asking for the detail or map factory ends the program.
 */
#include "desktop/screens/AppKitHomeViewFactory.h"

#include "desktop/screens/AppKitSettingsViewFactory.h"
#include "desktop/screens/PendingScreen.h"

#include <cstdio>
#include <cstdlib>

namespace pelmora {
namespace {

// Prints the message on its own line to standard error and aborts, so it never returns; that is
// why the factories below need no return statement.
[[noreturn]] void stopProgram(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::abort();
}

// Until the home screen exists: an empty panel that draws nothing and shows no pages.
class PendingHomeViewHolder final : public HomeView, public NSViewRenderable {
 public:
  // Locks the weak delegate, giving null once its owner has released it.
  std::shared_ptr<HomeViewDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<HomeViewDelegate> delegate) override { delegate_ = std::move(delegate); }
  void renderHome(const HomeViewModel& /*viewModel*/) override {}
  void showDetail(std::shared_ptr<SampleDetailViewControllable> /*child*/) override {}
  void hideDetail() override {}
  void showLocationMap(std::shared_ptr<LocationMapViewControllable> /*child*/) override {}
  void hideLocationMap() override {}
  void showSettings(std::shared_ptr<SettingsViewControllable> /*child*/) override {}
  void hideSettings() override {}
  // Does nothing, like every other call here: the placeholder has no system-settings link.
  void openSystemSettings() override {}
  QWidget* makeNSView() override { return screen_.view(); }

 private:
  std::weak_ptr<HomeViewDelegate> delegate_;
  PendingScreen screen_{"home"};
};

}  // namespace

std::shared_ptr<HomeView> AppKitHomeViewFactory::create() { return std::make_shared<PendingHomeViewHolder>(); }

// Asking for this factory or the map's stops the whole program with its message on standard error.
std::shared_ptr<SampleDetailViewFactory> AppKitHomeViewFactory::sampleDetailViewFactory() {
  stopProgram("Detail modal not yet ported");
}

std::shared_ptr<LocationMapViewFactory> AppKitHomeViewFactory::locationMapViewFactory() {
  stopProgram("Map modal not yet ported");
}

// A new settings factory on each call.
std::shared_ptr<SettingsViewFactory> AppKitHomeViewFactory::settingsViewFactory() {
  return std::make_shared<AppKitSettingsViewFactory>();
}

}  // namespace pelmora
