/*
 * Keeps one view model for home. Each present call writes its part of the model and re-renders the
 * whole of it, and each view event is forwarded to the listener with its arguments. Several fields
 * are counters raised on each event, so the view can see a repeat even when nothing else in the
 * model changed.
 */
#include "features/household/home/HomePresenter.h"

namespace pelmora {

void HomePresenter::presentWelcome(const std::optional<std::string>& email) {
  // With an email the text reads "You're signed in as " followed by the email; without one it
  // reads "You're signed in." and the email field is empty.
  viewModel_.welcome = "You're signed in" + (email ? " as " + *email : std::string()) + ".";
  viewModel_.email = email.value_or("");
  render();
}

void HomePresenter::presentHousehold(const Household& household) {
  viewModel_.members = household.members;
  viewModel_.places = household.places;
  viewModel_.alerts = household.alerts;
  render();
}

void HomePresenter::presentMemberCount(std::int32_t count) {
  viewModel_.memberCount = count;
  render();
}

void HomePresenter::presentMapExpanded(bool expanded) {
  viewModel_.mapExpanded = expanded;
  render();
}

void HomePresenter::presentBeginAddPlace() {
  // A counter rather than a flag, so each request is a new value the view can react to.
  ++viewModel_.beginAddPlaceSignal;
  render();
}

void HomePresenter::presentLocationPermission(LocationPermissionState state) {
  viewModel_.locationPermission = state;
  render();
}

void HomePresenter::presentMapCenter(const MapCenterCommand& command) {
  viewModel_.centerCommand = command;
  render();
}

void HomePresenter::presentTrail(const std::optional<MemberTrail>& trail) {
  viewModel_.selectedTrail = trail;
  // Counted only for a failed trail, so two failures in a row still differ; nullopt clears the
  // selected trail.
  if (trail && trail->loadFailure) ++viewModel_.trailFailureTold;
  render();
}

void HomePresenter::presentMapLoadFailure(const std::optional<std::string>& message) {
  // Clearing when nothing is shown skips the render. A message is counted every time, even with
  // the same text, which lets a retry that fails again be reported.
  if (!message && !viewModel_.mapLoadFailure) return;
  viewModel_.mapLoadFailure = message;
  if (message) ++viewModel_.mapLoadFailureTold;
  render();
}

void HomePresenter::presentAlertsLoadFailure(const std::optional<std::string>& message) {
  // An equal message, including nothing on top of nothing, changes nothing and skips the render.
  if (message == viewModel_.alertsLoadFailure) return;
  viewModel_.alertsLoadFailure = message;
  render();
}

void HomePresenter::presentDashboard(const std::string& greeting, const std::string& budget,
                                     const std::string& groceries, const std::string& calendar,
                                     const std::vector<ActivityItem>& activity) {
  viewModel_.reradiGreeting = greeting;
  viewModel_.budgetSummary = budget;
  viewModel_.groceriesSummary = groceries;
  viewModel_.calendarSummary = calendar;
  viewModel_.activity = activity;
  render();
}

// The view gets the whole model on every change.
void HomePresenter::render() { view()->renderHome(viewModel_); }

void HomePresenter::didTapAccount() { forward(&HomePresentableListener::openSettings); }
void HomePresenter::didCloseSettings() { forward(&HomePresentableListener::closeSettings); }
void HomePresenter::didTapOpenDetail() { forward(&HomePresentableListener::openDetail); }
void HomePresenter::didCloseDetail() { forward(&HomePresentableListener::closeDetail); }
// A tap on the peeking map expands it, and didTapTryAgainMap starts a household retry.
void HomePresenter::didTapMapPeek() { forward(&HomePresentableListener::expandMap); }
void HomePresenter::didTapCollapseMap() { forward(&HomePresentableListener::collapseMap); }
void HomePresenter::enableLocation() { forward(&HomePresentableListener::enableLocation); }
void HomePresenter::didTapCenterOnMe() { forward(&HomePresentableListener::centerOnMe); }
void HomePresenter::didTapFitAll() { forward(&HomePresentableListener::fitAll); }
void HomePresenter::didTapOpenSystemSettings() { forward(&HomePresentableListener::openSystemSettings); }
void HomePresenter::didClearTrail() { forward(&HomePresentableListener::clearTrail); }
void HomePresenter::didTapTryAgainMap() { forward(&HomePresentableListener::retryHousehold); }
void HomePresenter::didRequestAddPlace() { forward(&HomePresentableListener::requestAddPlace); }

void HomePresenter::didTapMember(const std::string& memberId) {
  forward(&HomePresentableListener::selectMember, memberId);
}

void HomePresenter::didCreatePlace(const std::string& name, const std::optional<std::string>& address, double latitude,
                                   double longitude, std::int32_t radiusMeters) {
  forward(&HomePresentableListener::createPlace, name, address, latitude, longitude, radiusMeters);
}

void HomePresenter::didUpdatePlace(const std::string& placeId, const std::string& name,
                                   const std::optional<std::string>& address, double latitude, double longitude,
                                   std::int32_t radiusMeters) {
  forward(&HomePresentableListener::updatePlace, placeId, name, address, latitude, longitude, radiusMeters);
}

void HomePresenter::didDeletePlace(const std::string& placeId) {
  forward(&HomePresentableListener::deletePlace, placeId);
}

}  // namespace pelmora
