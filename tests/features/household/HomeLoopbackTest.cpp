/*
 * Drives the home unit end to end over real HTTP, using libcurl against the in-memory household
 * service seeded with a demo account, instead of scripted transports. The fixture overrides the
 * location-service and authenticated-client hooks so that dashboard, pages and map all share that
 * one client. The test signs in through the unauthenticated client, mounts home, and then polls
 * the fake views until each asynchronous answer shows. A single walk covers the greeting, a
 * household rename, creating and deleting a place, and leaving, which must reach the listener
 * exactly once.
 */
#include "features/household/home/HomeBuilder.h"
#include "platform/http/CurlHttpClient.h"
#include "ribs/ActiveHelpers.h"
#include "services/api/HttpAuthenticatedApiClient.h"
#include "services/api/HttpUnauthenticatedApiClient.h"
#include "services/auth/AuthService.h"
#include "services/session/SessionExpiryService.h"
#include "tests/features/household/PagesFakes.h"
#include "tests/support/FakeHouseholdService.h"

#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

// Only household changes are counted, because leaving is the one report this test checks; logout
// and account deletion do nothing here.
class LoggingHomeListener final : public HomeListener {
 public:
  void didRequestLogout(HomeInteractable&) override {}
  void didRequestDeleteAccount(HomeInteractable&, std::weak_ptr<AccountDeletionReply>) override {}
  void didChangeHousehold(HomeInteractable&) override { ++changes; }
  int changes = 0;
};

// Home and its pages over real libcurl against the in-memory household service.
class HomeLoopbackTest : public HomeFixture {
 protected:
  // The service is seeded before the session is cleared, so the test starts signed out and must
  // call signIn before mountHome for authenticated requests to carry a session.
  HomeLoopbackTest() {
    server.seedDemo("demo-password");
    sessions->clearSession();
  }

  std::shared_ptr<LocationServiceInterface> locationService() const override { return liveLocation; }
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override { return client; }

  // Logs in over the same libcurl client, waits for the login's first value on the main executor
  // through runMain, and stores that value as the session.
  void signIn() {
    AuthService auth(std::make_shared<HttpUnauthenticatedApiClient>(http, server.baseUrl()));
    sessions->setSession(runMain(auth.login("demo@example.com", "demo-password").first()));
  }
  // Real network answers arrive on their own schedule, so checks pump for up to ten seconds; a
  // timeout returns false and the ASSERTs turn that into a failure.
  bool waitFor(const std::function<bool()>& done) { return pumpUntil(done, std::chrono::seconds(10)); }
  FakeHomeView& home() { return view(); }

  FakeHouseholdService server;
  std::shared_ptr<HttpClient> http = std::make_shared<CurlHttpClient>();
  std::shared_ptr<AuthenticatedApiClient> client = std::make_shared<HttpAuthenticatedApiClient>(
      http, server.baseUrl(), sessions, std::make_shared<SessionExpiryService>());
  std::shared_ptr<RealLocationService> liveLocation =
      std::make_shared<RealLocationService>(controller, client, MainExecutor::immediate());
  std::shared_ptr<LoggingHomeListener> listener = std::make_shared<LoggingHomeListener>();
};

TEST_F(HomeLoopbackTest, SignInRenameCreateAndDeleteAPlaceThenLeave) {
  signIn();
  mountHome(listener);
  // A non-empty greeting is the sign that the dashboard load has been presented.
  ASSERT_TRUE(waitFor([&] { return !home().renders.last().reradiGreeting.empty(); }));
  EXPECT_EQ(home().renders.last().welcome, "You're signed in as demo@example.com.");
  EXPECT_EQ(home().renders.last().budgetSummary.rfind("This month \u00B7 ", 0), 0u);
  EXPECT_FALSE(home().renders.last().activity.empty());

  home().act(&HomeViewDelegate::didTapAccount);
  lastView(views->settings).tap(&SettingsViewDelegate::didTapHousehold);
  FakeHouseholdView& household = lastView(views->settings->household);
  ASSERT_TRUE(waitFor([&] { return !household.renders.last().members.empty(); }));
  household.rename("The Testers");
  ASSERT_TRUE(waitFor([&] { return household.renders.last().familyName == "The Testers"; }));
  EXPECT_FALSE(household.renders.last().errorMessage);

  // The server assigns the id, so the place is looked up by name in the latest render, giving
  // nullopt while it is absent; the same helper therefore waits for both the creation and the
  // deletion.
  auto allotment = [&]() -> std::optional<std::string> {
    for (const Place& place : home().renders.last().places) {
      if (place.name == "Allotment") return place.id;
    }
    return std::nullopt;
  };
  home().act(&HomeViewDelegate::didCreatePlace, std::string("Allotment"), std::optional<std::string>("Plot 7"), 51.5,
             -0.1, 60);
  ASSERT_TRUE(waitFor([&] { return allotment().has_value(); }));
  home().act(&HomeViewDelegate::didDeletePlace, *allotment());
  ASSERT_TRUE(waitFor([&] { return !allotment(); }));
  EXPECT_FALSE(home().renders.last().places.empty());

  household.tapLeave();
  // Leaving climbs from the household page through settings and home, and ends when the listener
  // has counted exactly one change.
  ASSERT_TRUE(waitFor([&] { return listener->changes == 1; }));
}

}  // namespace
}  // namespace pelmora::testing
