/*
 * Tests the settings page built by SettingsBuilder over the PagesTest services, with the fixture
 * acting as its own SettingsDependency and a listener that logs each request to the shared
 * CallLog. The tests check the first render taken from the session, and that taps climb to the
 * listener in order with renders between them. They check that a failed account deletion comes
 * back through the reply handed to the listener, and that the crash simulator reaches the shared
 * detector. They also check that the household and places children attach once and detach through
 * their own back. A last test checks the text form of several view models.
 */
#include "features/household/home/HomeContracts.h"
#include "features/household/settings/SettingsBuilder.h"
#include "platform/async/SupervisorScope.h"
#include "ribs/ActiveHelpers.h"
#include "tests/features/household/PagesFakes.h"

#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

class LoggingSettingsListener final : public SettingsListener {
 public:
  // Logs under "listener." so its lines interleave with the "settings." lines of the fake view in
  // one order.
  LoggingSettingsListener(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void didRequestClose(SettingsInteractable&) override { log_->add("listener.didRequestClose"); }
  void didRequestSignOut(SettingsInteractable&) override { log_->add("listener.didRequestSignOut"); }
  void didRequestDeleteAccount(SettingsInteractable&, std::weak_ptr<AccountDeletionReply> to) override {
    log_->add("listener.didRequestDeleteAccount");
    // Keeps the reply only weakly, so a test must lock it, and the reply's owner decides how long
    // it lives.
    reply = std::move(to);
  }
  void didChangeHousehold(SettingsInteractable&) override { log_->add("listener.didChangeHousehold"); }

  std::weak_ptr<AccountDeletionReply> reply;

 private:
  std::shared_ptr<CallLog> log_;
};

class SettingsTest : public PagesTest, public SettingsDependency {
 protected:
  std::shared_ptr<SettingsViewFactory> settingsViewFactory() const override { return views; }
  std::shared_ptr<SessionManagerInterface> sessionManager() const override { return sessions; }
  std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService() const override { return crash; }
  std::shared_ptr<LocationServiceInterface> locationService() const override { return location; }
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override { return api; }

  // Unlike mountHome, this does not settle; tests that wait on loads call settle themselves.
  void mountPage(std::weak_ptr<SettingsListener> to) {
    router = SettingsBuilder({std::shared_ptr<void>(), static_cast<SettingsDependency*>(this)}).build(std::move(to));
    mount(*router);
  }
  void TearDown() override {
    if (router) unmount(*router);
  }
  FakeSettingsView& view() { return lastView(views); }

  std::shared_ptr<FakeSettingsViewFactory> views = std::make_shared<FakeSettingsViewFactory>(log);
  std::shared_ptr<LoggingSettingsListener> listener = std::make_shared<LoggingSettingsListener>(log);
  std::shared_ptr<SettingsRouting> router;
};

TEST_F(SettingsTest, ActivationRendersTheSessionsAddressOnce) {
  mountPage(listener);
  // Exactly one render: the email from the session, isDeleting false, and no error.
  EXPECT_EQ(view().renders.all(),
            (std::vector<SettingsViewModel>{SettingsViewModel{"ann@example.com", false, std::nullopt}}));
}

TEST_F(SettingsTest, WithoutASessionTheAddressIsEmpty) {
  // With the session cleared before mounting, the email renders as an empty string.
  sessions->clearSession();
  mountPage(listener);
  EXPECT_EQ(view().renders.all(), (std::vector<SettingsViewModel>{SettingsViewModel{"", false, std::nullopt}}));
}

TEST_F(SettingsTest, RequestsClimbToTheListener) {
  mountPage(listener);
  // Marks the log so the activation render is left out of the comparison.
  const std::size_t mark = log->size();
  view().tap(&SettingsViewDelegate::didTapSignOut);
  view().tap(&SettingsViewDelegate::didConfirmDeleteAccount);
  view().tap(&SettingsViewDelegate::didConfirmDeleteAccount);
  view().tap(&SettingsViewDelegate::didTapBack);
  // Sign out only reaches the listener. Each confirm renders isDeleting true and then asks the
  // listener, the second one included. Back asks to close without rendering.
  EXPECT_EQ(log->since(mark), (std::vector<std::string>{
                                  "listener.didRequestSignOut", "settings.render", "listener.didRequestDeleteAccount",
                                  "settings.render", "listener.didRequestDeleteAccount", "listener.didRequestClose"}));
  EXPECT_EQ(view().renders.last(), (SettingsViewModel{"ann@example.com", true, std::nullopt}));
}

// The root answers a failed deletion through the reply the request carried: the page says why and
// the deletion is no longer under way; the next confirmation takes the reason away.
TEST_F(SettingsTest, AFailedDeletionIsToldOnThePage) {
  mountPage(listener);
  view().tap(&SettingsViewDelegate::didConfirmDeleteAccount);
  auto reply = listener->reply.lock();
  ASSERT_NE(reply, nullptr);

  // The failure renders isDeleting false together with the text it was given.
  reply->didFailToDeleteAccount("Couldn't delete your account (500). Please try again.");
  EXPECT_EQ(view().renders.last(),
            (SettingsViewModel{"ann@example.com", false, "Couldn't delete your account (500). Please try again."}));
  // A new confirmation clears the error and marks the deletion as under way again.
  view().tap(&SettingsViewDelegate::didConfirmDeleteAccount);
  EXPECT_EQ(view().renders.last(), (SettingsViewModel{"ann@example.com", true, std::nullopt}));

  // A page closed meanwhile hears nothing.
  unmount(*router);
  // Counted after the unmount, so any render caused by the late reply would show as growth.
  const std::size_t renders = view().renders.all().size();
  reply->didFailToDeleteAccount("late");
  EXPECT_EQ(view().renders.all().size(), renders);
  // Reset so that TearDown does not unmount a second time.
  router.reset();
}

TEST_F(SettingsTest, WithoutAListenerOnlyTheDeletionRenders) {
  // An empty listener: sign out and back go nowhere, and only the deletion's render is logged.
  mountPage({});
  const std::size_t mark = log->size();
  view().tap(&SettingsViewDelegate::didTapSignOut);
  view().tap(&SettingsViewDelegate::didConfirmDeleteAccount);
  view().tap(&SettingsViewDelegate::didTapBack);
  EXPECT_EQ(log->since(mark), (std::vector<std::string>{"settings.render"}));
}

// Waits for the first crash event and stores its id in the shared value, which the test reads
// after settle.
Task<void> firstCrash(const EventSource<CrashEvent>& events, std::shared_ptr<std::int64_t> id) {
  CrashEvent event = co_await events.flow().first();
  *id = event.id;
}

TEST_F(SettingsTest, SimulateCrashReachesTheSharedDetector) {
  mountPage(listener);
  // The immediate executor makes the coroutine start inside launch, so it is already waiting
  // before the tap.
  SupervisorScope scope(MainExecutor::immediate());
  auto id = std::make_shared<std::int64_t>(0);
  scope.launch(firstCrash(crash->crashEvents(), id));
  view().tap(&SettingsViewDelegate::didTapSimulateCrash);
  settle();
  // The event the mock detector raises first in this test carries id 1.
  EXPECT_EQ(*id, 1);
}

TEST_F(SettingsTest, ChildrenAttachOnceAndCloseThroughTheirOwnBack) {
  mountPage(listener);
  // The household loads its family over api's transport, and the places page loads over the
  // location transport; both replies are scripted before the taps.
  transport().respond(200, familyAnswer(Family("f1", "Lees", "owner", {})));
  locationTransport().respond(200, "[]");
  view().tap(&SettingsViewDelegate::didTapHousehold);
  // A second tap while the household is attached does not attach it again, so showHousehold is
  // counted once.
  view().tap(&SettingsViewDelegate::didTapHousehold);
  view().tap(&SettingsViewDelegate::didTapPlaces);
  settle();
  EXPECT_EQ(log->count("settings.showHousehold"), 1u);
  EXPECT_EQ(log->count("settings.showPlaces"), 1u);
  EXPECT_EQ(router->children().size(), 2u);

  lastView(views->household).tapBack();
  lastView(views->places).tapBack();
  // Sent after the household has already closed through its own back, this adds no second
  // hideHousehold.
  view().tap(&SettingsViewDelegate::didCloseHousehold);
  EXPECT_EQ(log->count("settings.hideHousehold"), 1u);
  EXPECT_EQ(log->count("settings.hidePlaces"), 1u);
  EXPECT_TRUE(router->children().empty());
}

TEST_F(SettingsTest, AHouseholdChangeIsReportedAndThePageStays) {
  mountPage(listener);
  transport().respond(200, familyAnswer(Family("f1", "Lees", "owner", {})));
  view().tap(&SettingsViewDelegate::didTapHousehold);
  settle();
  // The family reloaded after leaving has a different id, f2, and the listener hears of the change
  // once.
  transport().respond(200, familyAnswer(Family("f2", "Solo", "owner", {})));
  lastView(views->household).tapLeave();
  settle();
  EXPECT_EQ(log->count("listener.didChangeHousehold"), 1u);
  EXPECT_EQ(log->count("settings.hideHousehold"), 0u);
  EXPECT_EQ(router->children().size(), 1u);
}

}  // namespace
}  // namespace pelmora::testing

namespace pelmora::testing {
namespace {

TEST(PageRecordsTest, PrintTheirFieldsInOrder) {
  // Fields print in declaration order, and an absent optional prints as null.
  EXPECT_EQ(SettingsViewModel({"a@b.c", true, "no"}).toString(),
            "SettingsViewModel(email=a@b.c, isDeleting=true, errorMessage=no)");
  EXPECT_EQ(JoinFamilyViewModel({false, std::nullopt, std::nullopt}).toString(),
            "JoinFamilyViewModel(isLoading=false, errorMessage=null, discardQuestion=null)");
  EXPECT_EQ(FamilyInviteViewModel({"C", "L", "E", true, "x"}).toString(),
            "FamilyInviteViewModel(code=C, link=L, expiresLabel=E, isLoading=true, errorMessage=x)");
  // A double prints in its shortest form, so -2.0 prints as -2.
  EXPECT_EQ(MapCenterCommand({3, MapCenterKind::ME, 1.5, -2.0}).toString(),
            "MapCenterCommand(id=3, kind=ME, latitude=1.5, longitude=-2)");
}

}  // namespace
}  // namespace pelmora::testing
