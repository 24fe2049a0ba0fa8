/*
 * Gives the account page a placeholder holder that keeps its delegate weakly, ignores every render
 * and show/hide call, and shows a PendingScreen labelled "settings". Its household and places
 * factories give null.
 */
#include "desktop/screens/AppKitSettingsViewFactory.h"

#include "desktop/screens/PendingScreen.h"

namespace pelmora {
namespace {

class PendingSettingsViewHolder final : public SettingsView, public NSViewRenderable {
 public:
  // Locks the weak delegate, giving null once its owner has released it.
  std::shared_ptr<SettingsViewDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SettingsViewDelegate> delegate) override { delegate_ = std::move(delegate); }
  void renderSettings(const SettingsViewModel& /*viewModel*/) override {}
  void showHousehold(std::shared_ptr<HouseholdViewControllable> /*child*/) override {}
  void hideHousehold() override {}
  void showPlaces(std::shared_ptr<ManagePlacesViewControllable> /*child*/) override {}
  void hidePlaces() override {}
  // The same member screen's widget on every call.
  QWidget* makeNSView() override { return screen_.view(); }

 private:
  std::weak_ptr<SettingsViewDelegate> delegate_;
  PendingScreen screen_{"settings"};
};

}  // namespace

std::shared_ptr<SettingsView> AppKitSettingsViewFactory::create() {
  return std::make_shared<PendingSettingsViewHolder>();
}

// Null for both children, since the empty page never opens one.
std::shared_ptr<HouseholdViewFactory> AppKitSettingsViewFactory::householdViewFactory() { return nullptr; }

std::shared_ptr<ManagePlacesViewFactory> AppKitSettingsViewFactory::managePlacesViewFactory() { return nullptr; }

}  // namespace pelmora
