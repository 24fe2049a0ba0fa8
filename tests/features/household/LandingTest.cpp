/*
 * Tests the landing unit, which opens a login or sign-up form, by building it with LandingBuilder
 * over a fake dependency that supplies a real AuthService on an unauthenticated API client and a
 * fake view factory. Each test gets a unit that SetUp has already mounted and that TearDown
 * unmounts and settles. The shared CallLog records view calls in order, so a test can take a mark
 * with size() and compare only the entries after it. A recording listener captures each
 * didAuthenticate call with its session and code.
 */
#include "features/household/landing/LandingBuilder.h"
#include "ribs/ActiveHelpers.h"
#include "services/auth/AuthService.h"
#include "tests/features/household/ShellFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {
namespace {

// Gives the builder the auth service and the fake view factory; the factory is kept as its fake
// type and returned as the base interface.
class FakeLandingDependency final : public LandingDependency {
 public:
  FakeLandingDependency(std::shared_ptr<AuthServiceInterface> auth, std::shared_ptr<FakeLandingViewFactory> views)
      : auth_(std::move(auth)), views_(std::move(views)) {}
  std::shared_ptr<AuthServiceInterface> authService() const override { return auth_; }
  std::shared_ptr<LandingViewFactory> landingViewFactory() const override { return views_; }

 private:
  std::shared_ptr<AuthServiceInterface> auth_;
  std::shared_ptr<FakeLandingViewFactory> views_;
};

// Stores every didAuthenticate call as a session and code pair, in call order, so tests can check
// both how often and with what authentication was reported.
class RecordingLandingListener final : public LandingListener {
 public:
  void didAuthenticate(const Session& session, const std::string& inviteCode) override {
    calls.emplace_back(session, inviteCode);
  }
  std::vector<std::pair<Session, std::string>> calls;
};

class LandingTest : public HouseholdTest {
 protected:
  void SetUp() override {
    auto auth = std::make_shared<AuthService>(api.unauthenticated());
    router = LandingBuilder(std::make_shared<FakeLandingDependency>(auth, views)).build(listener, "");
    // Mounting right after build activates the unit, which produces the single render the first
    // test checks.
    mount(*router);
  }
  void TearDown() override {
    unmount(*router);
    // Settling after unmount runs whatever detaching left pending, so no work outlives the test.
    settle();
  }
  FakeLandingView& view() { return *views->last(); }
  // An open login or sign-up form each count as one attached child.
  std::size_t attachedChildren() const { return router->children().size(); }

  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<FakeLandingViewFactory> views = std::make_shared<FakeLandingViewFactory>(log);
  std::shared_ptr<RecordingLandingListener> listener = std::make_shared<RecordingLandingListener>();
  std::shared_ptr<LandingRouting> router;
};

TEST_F(LandingTest, ActivationRendersTheTitleAndTaglineOnce) {
  EXPECT_EQ(view().renders.all(), (std::vector<LandingViewModel>{LandingViewModel(
                                      "Pelmora App", "One super app for your personal and family life")}));
}

TEST_F(LandingTest, OpeningOneFormClosesTheOtherFirst) {
  view().openSignUp();
  // The mark excludes entries logged while opening sign-up, so only the switch to login is
  // compared.
  std::size_t mark = log->size();
  view().openLogin();
  EXPECT_EQ(log->since(mark), (std::vector<std::string>{"landing.hideSignUp", "landing.showLogin"}));
  EXPECT_EQ(attachedChildren(), 1u);
  // A detached form's view has its delegate cleared, which is how the test sees the old form was
  // dropped.
  EXPECT_TRUE(views->signUp->last()->delegate() == nullptr) << "the sign-up unit is gone";

  mark = log->size();
  view().openSignUp();
  EXPECT_EQ(log->since(mark), (std::vector<std::string>{"landing.hideLogin", "landing.showSignUp"}));
  EXPECT_EQ(attachedChildren(), 1u);
}

TEST_F(LandingTest, AnOpenFormIsNotBuiltAgainButAClosedOneIs) {
  view().openLogin();
  view().openLogin();
  // A second open while login is shown reuses the form instead of asking the factory again.
  EXPECT_EQ(views->login->made.size(), 1u);

  // Back inside the form closes it as landing would: hideLogin is logged and no child remains.
  views->login->last()->tapBack();
  EXPECT_EQ(log->entries().back(), "landing.hideLogin");
  EXPECT_EQ(attachedChildren(), 0u);

  view().openLogin();
  EXPECT_EQ(views->login->made.size(), 2u) << "a fresh form after closing";

  view().closeLogin();
  view().openSignUp();
  views->signUp->last()->tapBack();
  view().openSignUp();
  view().closeSignUp();
  EXPECT_EQ(views->signUp->made.size(), 2u);
  // The form's own back and landing's closeSignUp each hide sign-up, so two hides are logged over
  // the two forms made.
  EXPECT_EQ(log->count("landing.hideSignUp"), 2u);
  EXPECT_EQ(attachedChildren(), 0u);
}

TEST_F(LandingTest, ALoginReportsTheSessionWithAnEmptyCodeAndASignUpPassesItsCodeOn) {
  transport().respond(200, loginAnswer("u-1", "ana@example.com", "a1", "r1"));
  view().openLogin();
  views->login->last()->submit("ana@example.com", "secret");
  ASSERT_EQ(listener->calls.size(), 1u);
  EXPECT_EQ(listener->calls[0].first, Session("ana@example.com", "a1", "r1", "u-1"));
  EXPECT_EQ(listener->calls[0].second, "");
  EXPECT_EQ(attachedChildren(), 1u) << "the form stays until the root routes away from landing";

  transport().respond(201, signUpAnswer("u-2", "bo@example.com", "a2", "r2"));
  view().openSignUp();
  // The code is padded with spaces; the listener receives it trimmed to JOIN-7.
  views->signUp->last()->submit("Bo", "bo@example.com", "secret12", " JOIN-7 ");
  ASSERT_EQ(listener->calls.size(), 2u);
  EXPECT_EQ(listener->calls[1].second, "JOIN-7");
}

TEST_F(LandingTest, DetachingLandingTearsDownItsOpenForm) {
  view().openLogin();
  // Holding the transport keeps the login request pending, so the unit is detached mid-request and
  // the request must be cancelled with nothing reported.
  auto held = transport().hold();
  views->login->last()->submit("ana@example.com", "secret");
  unmount(*router);
  settle();
  EXPECT_TRUE(held->wasCancelled());
  EXPECT_TRUE(listener->calls.empty());
}

}  // namespace
}  // namespace pelmora::testing
