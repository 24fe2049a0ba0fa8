/*
 * Builds the core's root router for the desktop. `standardPlatform` makes the stores and the
 * location controller, which share one QSettings. The constructor seeds a stored sign-in into
 * those stores, then moves them into the `AppComponent` that `RootBuilder` builds from. The root
 * view factory's location-settings action keeps only a weak reference to the controller. After
 * launch, `whenLaunchPresented` searches the router tree for a home unit to wait on.
 */
#include "desktop/host/RibsHost.h"

#include "desktop/host/ApplicationIdentity.h"
#include "desktop/host/HostEnvironment.h"
#include "desktop/host/KeychainSecureStore.h"
#include "desktop/host/LocationConsentPrompt.h"
#include "desktop/host/MacLocationController.h"
#include "desktop/host/SessionSeeding.h"
#include "desktop/host/UserDefaultsKeyValueStore.h"
#include "desktop/screens/shell/AppKitRootViewFactory.h"
#include "features/household/home/HomeContracts.h"
#include "features/household/root/RootBuilder.h"

#include <QSettings>

#include <utility>

namespace pelmora {

// The key-value store and the location controller get the same QSettings object, so both read and
// write one settings store.
RibsHost::Platform RibsHost::standardPlatform(std::string apiBaseUrl) {
  // The organisation and application names are set by then: this is the user's Pelmora settings file.
  auto settings = std::make_shared<QSettings>();
  return Platform{
      std::make_shared<UserDefaultsKeyValueStore>(settings),
      std::make_shared<KeychainSecureStore>(kApplicationId),
      std::make_shared<MacLocationController>(settings, std::make_unique<MessageBoxConsentPrompt>()),
      std::move(apiBaseUrl),
  };
}

namespace {

// "Open Settings" on the home tab: the consent prompt again, when the controller is the program's own.
std::function<void()> locationSettingsOf(const std::shared_ptr<LocationController>& controller) {
  // The cast yields null for any other kind of controller, so the weak pointer never locks and the
  // action does nothing. Being weak, it never keeps the controller alive.
  std::weak_ptr<MacLocationController> consent = std::dynamic_pointer_cast<MacLocationController>(controller);
  return [consent] {
    if (auto live = consent.lock()) live->askAgain();
  };
}

}  // namespace

RibsHost::RibsHost(bool seedDemoSession, Platform platform)
    : rootFactory_(std::make_shared<AppKitRootViewFactory>(locationSettingsOf(platform.locationController))) {
  // Seeding has to come before the next statement, which moves both stores into `AppComponent` and
  // leaves `platform`'s pointers empty.
  seedSession(HostEnvironment::signIn(), seedDemoSession, *platform.keyValueStore, *platform.secureStore);
  auto dependency =
      std::make_shared<AppComponent>(rootFactory_, std::move(platform.keyValueStore), std::move(platform.secureStore),
                                     std::move(platform.apiBaseUrl), std::move(platform.locationController));
  router_ = RootBuilder(dependency).build();
}

RibsHost::~RibsHost() = default;

namespace {

// The home unit the launch attached, anywhere below `router`.
std::shared_ptr<HomeInteractable> attachedHome(const Routing& router) {
  // The search is depth-first in child order, and the first unit whose interactable is a
  // `HomeInteractable` wins.
  for (const std::shared_ptr<Routing>& child : router.children()) {
    if (auto home = std::dynamic_pointer_cast<HomeInteractable>(child->interactable())) return home;
    if (auto below = attachedHome(*child)) return below;
  }
  return nullptr;
}

}  // namespace

bool RibsHost::whenLaunchPresented(std::function<void()> ready) const {
  std::shared_ptr<HomeInteractable> home = attachedHome(*router_);
  // With no home unit attached, such as on the sign-in screen, `ready` is dropped uncalled.
  if (home == nullptr) return false;
  home->whenFirstLoadPresented(std::move(ready));
  return true;
}

}  // namespace pelmora
