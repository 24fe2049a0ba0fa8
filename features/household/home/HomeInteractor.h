/*
 * Declares the home interactor: the calls that the view and the child units make into it, the
 * services it reads, and the state it keeps between those calls, from the first-load signal to the
 * trail ticket and the map flags.
 */
#pragma once

#include "features/household/home/HomeContracts.h"
#include "features/household/util/PlaceEditor.h"
#include "platform/async/Task.h"
#include "platform/time/Clock.h"
#include "ribs/Interactor.h"
#include "services/budget/BudgetServiceInterface.h"
#include "services/calendar/CalendarServiceInterface.h"
#include "services/groceries/GroceriesServiceInterface.h"
#include "services/household/FamilyServiceInterface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The dashboard and the household map. The dashboard loads once per activation and once per
// return to the first screen; the map follows the location service's streams for as long as home
// is active.
class HomeInteractor final : public PresentableInteractor<HomePresentable, HomeListener>,
                             public HomeInteractable,
                             public HomePresentableListener {
 public:
  // Limit passed to the transactions request; the feed shows at most four of the results.
  static constexpr std::int32_t kTransactionLimit = 20;
  // The member id the view uses for the device user; loadTrail replaces it with the service's own
  // user id.
  static constexpr const char* kMeId = "me";
  // Fallback label for a member who is not found; trailFailure treats it like an empty name.
  static constexpr const char* kUnnamedMember = "Member";

  HomeInteractor(std::shared_ptr<HomePresentable> presenter, std::shared_ptr<SessionManagerInterface> sessionManager,
                 std::shared_ptr<LocationServiceInterface> locationService,
                 std::shared_ptr<BudgetServiceInterface> budgetService,
                 std::shared_ptr<CalendarServiceInterface> calendarService,
                 std::shared_ptr<GroceriesServiceInterface> groceriesService,
                 std::shared_ptr<FamilyServiceInterface> familyService, std::shared_ptr<const Clock> clock);

  // The router is held weakly, so routing calls are skipped once it is gone.
  std::shared_ptr<HomeRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<HomeRouting> router) override { router_ = std::move(router); }

  void popToRoot() override;
  void whenFirstLoadPresented(std::function<void()> presented) override;

  // From the view.
  void openSettings() override;
  void closeSettings() override;
  void openDetail() override;
  void closeDetail() override;
  void expandMap() override;
  void collapseMap() override;
  void enableLocation() override;
  void centerOnMe() override;
  void fitAll() override;
  void openSystemSettings() override;
  void selectMember(const std::string& memberId) override;
  void clearTrail() override;
  void retryHousehold() override;
  void requestAddPlace() override;
  void createPlace(const std::string& name, const std::optional<std::string>& address, double latitude,
                   double longitude, std::int32_t radiusMeters) override;
  void updatePlace(const std::string& placeId, const std::string& name, const std::optional<std::string>& address,
                   double latitude, double longitude, std::int32_t radiusMeters) override;
  void deletePlace(const std::string& placeId) override;

  // From the children.
  void didRequestClose(SampleDetailInteractable& interactor) override;
  void didRequestClose(SettingsInteractable& interactor) override;
  void didRequestSignOut(SettingsInteractable& interactor) override;
  void didRequestDeleteAccount(SettingsInteractable& interactor, std::weak_ptr<AccountDeletionReply> reply) override;
  void didChangeHousehold(SettingsInteractable& interactor) override;

 protected:
  void didBecomeActive() override;

 private:
  void loadDashboard();
  Task<void> runDashboard();
  void onAuthStatus(LocationAuthStatus status);
  void onHousehold(const Household& household);
  void onReads(const HouseholdReads& reads);
  Task<void> runRetryHousehold();
  void loadTrail(const std::string& memberId);
  Task<void> runTrail(std::uint64_t ticket, std::string memberId, std::string memberName, std::string historyId);
  static std::string trailFailure(const std::string& memberId, const std::string& name);
  std::string memberName(const std::string& memberId) const;
  void presentCenter(MapCenterKind kind, double latitude, double longitude);
  void setMapExpanded(bool expanded);

  std::shared_ptr<SessionManagerInterface> sessionManager_;
  // Declared before placeEditor_, which the constructor builds from the same pointer.
  std::shared_ptr<LocationServiceInterface> locationService_;
  std::shared_ptr<BudgetServiceInterface> budgetService_;
  std::shared_ptr<CalendarServiceInterface> calendarService_;
  std::shared_ptr<GroceriesServiceInterface> groceriesService_;
  std::shared_ptr<FamilyServiceInterface> familyService_;
  std::shared_ptr<const Clock> clock_;
  PlaceEditor placeEditor_;
  std::weak_ptr<HomeRouting> router_;

  // Set by the first presented dashboard and never cleared.
  bool firstLoadPresented_ = false;
  // At most one callback, run once when the first dashboard is presented.
  std::function<void()> firstLoadWaiter_;
  // The latest household from the stream; memberName looks names up here.
  std::optional<Household> lastHousehold_;
  // Empty when no member is selected; set by selectMember and emptied by clearTrail.
  std::optional<std::string> selectedMemberId_;
  // Each trail load and each clearing takes a new ticket: an answer for an older one is dropped.
  std::uint64_t trailTicket_ = 0;
  // The selected member's trail could not be read: selecting them again tries again.
  bool trailFailed_ = false;
  // Whether positions or places failed in the last read state; retryHousehold acts only while this
  // is true.
  bool mapFailing_ = false;
  // True while a household refresh runs, so a second tap does not start another.
  bool retryingHousehold_ = false;
  // Raised before each center command, so the first command carries 1.
  std::int64_t centerCounter_ = 0;
  // Outlives an activation and is presented again by didBecomeActive.
  bool mapExpanded_ = false;
};

}  // namespace pelmora
