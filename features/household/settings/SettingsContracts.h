/*
 * Declares the interfaces of the account page. The view reports taps to a weakly held
 * SettingsViewDelegate. The interactor hears SettingsPresentableListener calls and either routes
 * to the household or places child, or passes the request up to SettingsListener to close, sign
 * out, delete the account or report a household change. The presenter renders SettingsViewModel
 * through SettingsViewable, and the router places child views through SettingsViewControllable. A
 * deletion request carries a weak AccountDeletionReply, which the interactor itself is.
 */
#pragma once

#include "features/household/household/HouseholdContracts.h"
#include "features/household/places/ManagePlacesContracts.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/api/ApiClients.h"
#include "services/crash/CrashDetectionServiceInterface.h"
#include "services/location/LocationServiceInterface.h"
#include "services/session/SessionManagerInterface.h"
#include "services/values/Record.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// The account page.
struct SettingsViewModel {
  std::string email;
  // From the user's confirmation of the account deletion until it fails.
  bool isDeleting = false;
  // Why the last deletion failed, in the account service's words; gone with the next confirmation.
  std::optional<std::string> errorMessage;

  PELMORA_RECORD(SettingsViewModel, email, isDeleting, errorMessage)
};

// Told when an account deletion it asked for did not happen. The request climbs to the root with a
// weak reference to this, so a page closed meanwhile hears nothing.
class AccountDeletionReply {
 public:
  virtual ~AccountDeletionReply() = default;
  // The root calls this with failureText's result: the service's reason, or the fallback retry
  // text; this interface can report nothing but a failure.
  virtual void didFailToDeleteAccount(const std::string& message) = 0;
};

// Taps and lifecycle events from the view; household and places each have a tap that opens them
// and a close.
class SettingsViewDelegate {
 public:
  virtual ~SettingsViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  virtual void didTapBack() = 0;
  virtual void didTapHousehold() = 0;
  virtual void didCloseHousehold() = 0;
  virtual void didTapPlaces() = 0;
  virtual void didClosePlaces() = 0;
  virtual void didTapSignOut() = 0;
  // Sent after the view's own confirmation.
  virtual void didConfirmDeleteAccount() = 0;
  virtual void didTapSimulateCrash() = 0;
};

class SettingsViewable : public virtual ViewControllable {
 public:
  // Held weakly by the view.
  virtual std::shared_ptr<SettingsViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<SettingsViewDelegate> delegate) = 0;
  virtual void renderSettings(const SettingsViewModel& viewModel) = 0;
};

// What the settings router uses to put child pages inside this page and take them out again.
class SettingsViewControllable : public virtual ViewControllable {
 public:
  virtual void showHousehold(std::shared_ptr<HouseholdViewControllable> child) = 0;
  virtual void hideHousehold() = 0;
  virtual void showPlaces(std::shared_ptr<ManagePlacesViewControllable> child) = 0;
  virtual void hidePlaces() = 0;
};

// One object for both roles, so the presenter and the router work on the same view; the builder
// passes it to each.
class SettingsView : public virtual SettingsViewable, public virtual SettingsViewControllable {};

class SettingsViewFactory {
 public:
  virtual ~SettingsViewFactory() = default;
  virtual std::shared_ptr<SettingsView> create() = 0;
  // Child view factories come from here, so the settings view factory decides how the household
  // and places pages are made.
  virtual std::shared_ptr<HouseholdViewFactory> householdViewFactory() = 0;
  virtual std::shared_ptr<ManagePlacesViewFactory> managePlacesViewFactory() = 0;
};

// The component reads each of these once, when it is built.
class SettingsDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<SettingsViewFactory> settingsViewFactory() const = 0;
  virtual std::shared_ptr<SessionManagerInterface> sessionManager() const = 0;
  virtual std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService() const = 0;
  virtual std::shared_ptr<LocationServiceInterface> locationService() const = 0;
  virtual std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const = 0;
};

// Opens and closes the two child pages; each route has its matching routeAway.
class SettingsRouting : public virtual ViewableRouting {
 public:
  virtual std::shared_ptr<SettingsViewControllable> settingsViewControllable() const = 0;
  virtual void routeToHousehold() = 0;
  virtual void routeAwayFromHousehold() = 0;
  virtual void routeToPlaces() = 0;
  virtual void routeAwayFromPlaces() = 0;
};

// The interactor is itself the AccountDeletionReply it sends up, so it hears a failure directly.
class SettingsInteractable : public virtual Interactable,
                             public HouseholdListener,
                             public ManagePlacesListener,
                             public AccountDeletionReply {
 public:
  virtual std::shared_ptr<SettingsRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<SettingsRouting> router) = 0;

  // Both children ask to close; each is answered by routing away from that child.
  using HouseholdListener::didRequestClose;
  using ManagePlacesListener::didRequestClose;
};

// Every request names the asking interactor; a deletion request also carries where to send a
// failure.
class SettingsListener {
 public:
  virtual ~SettingsListener() = default;
  virtual void didRequestClose(SettingsInteractable& interactor) = 0;
  virtual void didRequestSignOut(SettingsInteractable& interactor) = 0;
  virtual void didRequestDeleteAccount(SettingsInteractable& interactor, std::weak_ptr<AccountDeletionReply> reply) = 0;
  virtual void didChangeHousehold(SettingsInteractable& interactor) = 0;
};

class SettingsPresentable : public virtual Presentable {
 public:
  virtual void presentEmail(const std::optional<std::string>& email) = 0;
  virtual void presentDeleting(bool deleting) = 0;
  // The deletion failed: no longer under way, and `message` says why.
  virtual void presentDeleteFailed(const std::string& message) = 0;
};

class SettingsPresentableListener {
 public:
  virtual ~SettingsPresentableListener() = default;
  virtual void back() = 0;
  virtual void household() = 0;
  virtual void closeHousehold() = 0;
  virtual void places() = 0;
  virtual void closePlaces() = 0;
  virtual void signOut() = 0;
  virtual void deleteAccount() = 0;
  virtual void simulateCrash() = 0;
};

class SettingsBuildable {
 public:
  virtual ~SettingsBuildable() = default;
  virtual std::shared_ptr<SettingsRouting> build(std::weak_ptr<SettingsListener> listener) = 0;
};

}  // namespace pelmora
