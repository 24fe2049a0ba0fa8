/*
 * Tests the household page unit by mounting it from HouseholdBuilder with fake views and a
 * scripted transport, then driving the fake view the way a user would. Each test queues or holds
 * answers, settles the manual main queue and compares the recorded view models, the requests sent
 * and the shared call log. The fixture is also the page's dependency, so the page gets its views
 * and API client from it. TearDown unmounts only a router that is still held, so a test that
 * unmounts early must reset `router`.
 */
#include "features/household/household/HouseholdBuilder.h"
#include "ribs/ActiveHelpers.h"
#include "tests/features/household/PagesFakes.h"

#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

// The second member's role is "Owner" with a capital, so the page must not treat her as an owner;
// only the exact "owner" counts.
const Family kTwo("f1", "Lees", "owner",
                  {FamilyMember("u1", "Ann", "owner", true), FamilyMember("u2", "Sam", "Owner", false)});
// A single member, so the page has to refuse leaving.
const Family kAlone("f1", "Lees", "owner", {FamilyMember("u1", "Ann", "owner", true)});

// Writes what the household page reports into the shared call log, so its order against the
// views' show and hide calls can be checked.
class LoggingHouseholdListener final : public HouseholdListener {
 public:
  explicit LoggingHouseholdListener(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  // Each report becomes one log entry, so tests can count reports and check their order against
  // the views' own entries.
  void didChangeFamily(HouseholdInteractable&) override { log_->add("listener.didChangeFamily"); }
  void didRequestClose(HouseholdInteractable&) override { log_->add("listener.didRequestClose"); }

 private:
  std::shared_ptr<CallLog> log_;
};

class HouseholdPageTest : public PagesTest, public HouseholdDependency {
 protected:
  std::shared_ptr<HouseholdViewFactory> householdViewFactory() const override { return views; }
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override { return api; }

  // The first answer is queued before the build because mounting starts the load; settle then
  // delivers it, so a test starts from a loaded kTwo page.
  void mountPage(const std::string& firstAnswer = familyAnswer(kTwo)) {
    transport().respond(200, firstAnswer);
    // The dependency handle pairs an empty owner with a pointer to this fixture, which holds the
    // router and so lasts as long as it does.
    router = HouseholdBuilder({std::shared_ptr<void>(), static_cast<HouseholdDependency*>(this)}).build(listener);
    mount(*router);
    settle();
  }
  // A test that unmounts itself clears `router`, which stops the page from being unmounted twice.
  void TearDown() override {
    if (router) unmount(*router);
  }
  FakeHouseholdView& view() { return lastView(views); }

  std::shared_ptr<FakeHouseholdViewFactory> views = std::make_shared<FakeHouseholdViewFactory>(log);
  std::shared_ptr<LoggingHouseholdListener> listener = std::make_shared<LoggingHouseholdListener>(log);
  std::shared_ptr<HouseholdRouting> router;
};

// Builds the model the page should render for a loaded family. For kTwo: Ann is "owner" and isYou,
// giving {"u1","Ann (you)","Owner",true,true}; Sam's "Owner" fails the exact match, giving
// "Member". canLeave is true because there are 2 members.
HouseholdViewModel shown(const Family& family, bool loading = false) {
  HouseholdViewModel model;
  model.familyName = family.name;
  for (const FamilyMember& member : family.members) {
    const bool owner = member.role == "owner";
    model.members.push_back(HouseholdMemberRow{member.userId, member.isYou ? member.name + " (you)" : member.name,
                                               owner ? "Owner" : "Member", owner, member.isYou});
  }
  model.amOwner = family.myRole == "owner";
  model.canLeave = family.members.size() > 1;
  model.isLoading = loading;
  return model;
}

TEST_F(HouseholdPageTest, LoadShowsLoadingThenTheRowsWithExactRoles) {
  mountPage();
  HouseholdViewModel loading;
  loading.isLoading = true;
  // Three renders are expected: loading, an empty default model once loading ends, then the rows.
  EXPECT_EQ(view().renders.all(), (std::vector<HouseholdViewModel>{loading, HouseholdViewModel(), shown(kTwo)}));
  const HouseholdViewModel& last = view().renders.last();
  EXPECT_EQ(last.members[0], (HouseholdMemberRow{"u1", "Ann (you)", "Owner", true, true}));
  // "Owner" with a capital is not the owner.
  EXPECT_EQ(last.members[1], (HouseholdMemberRow{"u2", "Sam", "Member", false, false}));
  EXPECT_TRUE(last.amOwner);
  EXPECT_TRUE(last.canLeave);
}

TEST_F(HouseholdPageTest, AHouseholdOfOneCannotBeLeft) {
  mountPage(familyAnswer(kAlone));
  EXPECT_EQ(view().renders.last(), shown(kAlone));
  EXPECT_FALSE(view().renders.last().canLeave);
}

// The transport fails before the mount, so the very first load ends in the fixed error text and no
// family is shown.
TEST_F(HouseholdPageTest, AFailedLoadShowsTheFixedTextAndRetryClearsIt) {
  transport().fail(std::make_exception_ptr(std::runtime_error("")));
  router = HouseholdBuilder({std::shared_ptr<void>(), static_cast<HouseholdDependency*>(this)}).build(listener);
  mount(*router);
  settle();
  HouseholdViewModel failed;
  failed.errorMessage = "Couldn't load your household.";
  EXPECT_EQ(view().renders.last(), failed);

  // Holding the retry's request keeps it pending, so the render made between the tap and the
  // answer can be checked: it is loading with the error cleared.
  auto held = transport().hold();
  view().tapRetry();
  EXPECT_TRUE(view().renders.last().isLoading);
  EXPECT_FALSE(view().renders.last().errorMessage);
  held->resolve(HttpResponse(200, {}, familyAnswer(kTwo)));
  settle();
  EXPECT_EQ(view().renders.last(), shown(kTwo));
}

TEST_F(HouseholdPageTest, RenameSendsTheNameAsTypedAndARefusalKeepsTheOldName) {
  mountPage();
  // Request 0 was the load, so request 1 is the rename, sent with the blanks exactly as typed. The
  // 403 keeps the old family and adds the owner-only text.
  transport().respond(403, "");
  view().rename("  ");
  settle();
  EXPECT_EQ(transport().request(1).body, R"({"name":"  "})");
  HouseholdViewModel refused = shown(kTwo);
  refused.errorMessage = "Only the owner can do that.";
  EXPECT_EQ(view().renders.last(), refused);

  Family renamed = kTwo;
  renamed.name = "Parks";
  transport().respond(200, familyAnswer(renamed));
  view().rename("Parks");
  settle();
  EXPECT_EQ(view().renders.last(), shown(renamed));
}

// Both removals are sent while the first is held; a count of 2 (load plus one removal) shows that
// the repeat for the same member sent nothing.
TEST_F(HouseholdPageTest, RemovingAMemberSendsOneRequestPerMemberAtATime) {
  mountPage();
  auto first = transport().hold();
  view().removeMember("u2");
  view().removeMember("u2");
  EXPECT_EQ(transport().requestCount(), 2u);
  EXPECT_EQ(transport().request(1).url, api.url("/household/members/u2"));

  first->resolve(HttpResponse(200, {}, familyAnswer(kAlone)));
  settle();
  EXPECT_EQ(view().renders.last(), shown(kAlone));
  // Once answered, the same member can be asked for again.
  transport().respond(404, R"({"error":"No such member"})");
  view().removeMember("u2");
  settle();
  EXPECT_EQ(view().renders.last().errorMessage, "No such member");
  EXPECT_EQ(view().renders.last().familyName, "Lees");
}

// As with removal, a second leave tap while the first is pending sends nothing. After a successful
// leave the page reports once and keeps showing loading.
TEST_F(HouseholdPageTest, LeavingReportsTheChangeOnceAndStaysLoading) {
  mountPage();
  auto held = transport().hold();
  view().tapLeave();
  view().tapLeave();
  EXPECT_EQ(transport().requestCount(), 2u);
  held->resolve(HttpResponse(200, {}, familyAnswer(kAlone)));
  settle();
  EXPECT_EQ(log->count("listener.didChangeFamily"), 1u);
  EXPECT_TRUE(view().renders.last().isLoading);

  // A failed leave shows the status code in its text and reports no further change.
  transport().respond(500, "");
  view().tapLeave();
  settle();
  EXPECT_EQ(view().renders.last().errorMessage, "Couldn't leave the household (500).");
  EXPECT_EQ(log->count("listener.didChangeFamily"), 1u);
}

// Two taps produce one show and one attached child; closing the child both hides the form and
// detaches it.
TEST_F(HouseholdPageTest, InviteAttachesOnceAndClosesThroughTheChild) {
  mountPage();
  transport().respond(201, R"({"code":"C1","expiresAt":""})");
  view().tapInvite();
  view().tapInvite();
  settle();
  EXPECT_EQ(log->count("household.showInvite"), 1u);
  EXPECT_EQ(router->children().size(), 1u);
  lastView(views->invite).tapClose();
  EXPECT_EQ(log->count("household.hideInvite"), 1u);
  EXPECT_TRUE(router->children().empty());
}

TEST_F(HouseholdPageTest, AJoinClosesTheFormBeforeTheChangeIsReported) {
  mountPage();
  view().tapJoin();
  // The code is good and what the user leaves holds nothing, so the join asks nothing first.
  transport()
      .respond(200, R"({"code":"CODE","expiresAt":"2026-12-22T00:00:00Z"})")
      .respond(200, familyAnswer(kAlone))
      .respond(200, "[]")
      .respond(200, "[]")
      .respond(200, "[]")
      .respond(200, "[]");
  transport().respond(200, familyAnswer(kAlone));
  // The log size is taken here, so only the entries caused by the submit are compared and their
  // order is checked.
  const std::size_t mark = log->size();
  lastView(views->join).submit("CODE");
  settle();
  EXPECT_EQ(log->since(mark),
            (std::vector<std::string>{"join.render", "household.hideJoin", "listener.didChangeFamily"}));
  EXPECT_TRUE(router->children().empty());

  // Cancelling a reopened form hides it again without a change report, and back asks the listener
  // to close.
  view().tapJoin();
  lastView(views->join).tapCancel();
  EXPECT_EQ(log->count("household.hideJoin"), 2u);
  EXPECT_EQ(log->count("listener.didChangeFamily"), 1u);
  view().tapBack();
  EXPECT_EQ(log->count("listener.didRequestClose"), 1u);
}

// The join's accept request is held while the page is closed; it must be cancelled, and settling
// afterwards must report nothing.
TEST_F(HouseholdPageTest, AJoinCutShortByClosingThePageReportsNothing) {
  mountPage();
  view().tapJoin();
  auto held = transport().hold();
  lastView(views->join).submit("CODE");
  unmount(*router);
  router.reset();
  EXPECT_TRUE(held->wasCancelled());
  settle();
  EXPECT_EQ(log->count("listener.didChangeFamily"), 0u);
}

// Clicks queued behind the page's close reach a deactivated unit: they are dropped, not thrown.
TEST_F(HouseholdPageTest, EventsAfterTheCloseAreDropped) {
  mountPage();
  // `closed` keeps the unmounted unit alive, so the taps below still reach its delegate and must
  // be dropped by the deactivated unit itself.
  auto closed = router;
  unmount(*router);
  router.reset();
  // The counts are taken after the close; equal counts after settle mean the taps caused no render
  // and no request.
  const std::size_t renders = view().renders.count();
  const std::size_t requests = transport().requestCount();
  EXPECT_NO_THROW({
    view().tapRetry();
    view().rename("Team");
    view().removeMember("u2");
    view().tapLeave();
  });
  settle();
  EXPECT_EQ(view().renders.count(), renders);
  EXPECT_EQ(transport().requestCount(), requests);
}

}  // namespace
}  // namespace pelmora::testing
