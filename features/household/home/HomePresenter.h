/*
 * Declares the home presenter. It takes present calls from the interactor, keeps the view model,
 * and turns the view's taps into listener calls.
 */
#pragma once

#include "features/household/home/HomeContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Sits between the interactor and the view: HomePresentable is the side the interactor calls, and
// HomeViewDelegate is the side the view calls.
class HomePresenter final : public Presenter<HomeViewable, HomePresentableListener>,
                            public HomePresentable,
                            public HomeViewDelegate {
 public:
  using Presenter::Presenter;

  void presentWelcome(const std::optional<std::string>& email) override;
  void presentHousehold(const Household& household) override;
  void presentMemberCount(std::int32_t count) override;
  void presentMapExpanded(bool expanded) override;
  void presentBeginAddPlace() override;
  void presentLocationPermission(LocationPermissionState state) override;
  void presentMapCenter(const MapCenterCommand& command) override;
  void presentTrail(const std::optional<MemberTrail>& trail) override;
  void presentMapLoadFailure(const std::optional<std::string>& message) override;
  void presentAlertsLoadFailure(const std::optional<std::string>& message) override;
  void presentDashboard(const std::string& greeting, const std::string& budget, const std::string& groceries,
                        const std::string& calendar, const std::vector<ActivityItem>& activity) override;

  // Appearing, disappearing and closing the location map are accepted and ignored.
  void didAppear() override {}
  void willDisappear() override {}
  void didTapAccount() override;
  void didCloseSettings() override;
  void didTapOpenDetail() override;
  void didCloseDetail() override;
  void didTapMapPeek() override;
  void didTapCollapseMap() override;
  void didCloseLocationMap() override {}
  void enableLocation() override;
  void didTapCenterOnMe() override;
  void didTapFitAll() override;
  void didTapOpenSystemSettings() override;
  void didTapMember(const std::string& memberId) override;
  void didClearTrail() override;
  void didTapTryAgainMap() override;
  void didRequestAddPlace() override;
  void didCreatePlace(const std::string& name, const std::optional<std::string>& address, double latitude,
                      double longitude, std::int32_t radiusMeters) override;
  void didUpdatePlace(const std::string& placeId, const std::string& name, const std::optional<std::string>& address,
                      double latitude, double longitude, std::int32_t radiusMeters) override;
  void didDeletePlace(const std::string& placeId) override;

  // The current model, as last rendered, read-only.
  const HomeViewModel& viewModel() const { return viewModel_; }

 private:
  void render();

  HomeViewModel viewModel_;
};

}  // namespace pelmora
