/*
 * Tests the invite and join child pages, each built alone with fake views and a real FamilyService
 * over the scripted API, so the URLs and bodies checked are the ones that service sends. The
 * invite page asks for a code as soon as it is mounted and shows the code with a link that carries
 * it as one escaped path segment. The join page pulls the code out of whatever was typed, then
 * checks it and reads the user's own household. If joining would delete a household that holds
 * data, it first reads that household's contents and asks; only then does it accept. Each test
 * queues the answers in the order the page asks for them.
 */
#include "features/household/invite/FamilyInviteBuilder.h"
#include "features/household/invite/FamilyInvitePresenter.h"
#include "features/household/join/InviteCodeText.h"
#include "features/household/join/JoinFamilyBuilder.h"
#include "ribs/ActiveHelpers.h"
#include "services/household/FamilyService.h"
#include "tests/features/household/PagesFakes.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

// The household the user ends up in after a successful accept.
const Family kJoined("f2", "Parks", "member", {FamilyMember("u1", "Ann", "member", true)});
// The household the user leaves when joining: shared with Ben, so it stays with him.
const Family kShared("f1", "Lees", "owner",
                     {FamilyMember("u1", "Ann", "owner", true), FamilyMember("u2", "Ben", "member", false)});
// The user owns it alone, so joining elsewhere would delete it and any data it holds.
const Family kAlone("f1", "Home", "owner", {FamilyMember("u1", "Ann", "owner", true)});
// The service's answer to a check of a code that lets the user in.
const char* kGoodCode = R"({"code":"AB12","expiresAt":"2026-12-22T00:00:00Z"})";

// The household service and the two child pages, as a household page would give them.
class ChildPagesTest : public PagesTest, public FamilyInviteDependency, public JoinFamilyDependency {
 protected:
  std::shared_ptr<FamilyInviteViewFactory> familyInviteViewFactory() const override { return inviteViews; }
  std::shared_ptr<JoinFamilyViewFactory> joinFamilyViewFactory() const override { return joinViews; }
  std::shared_ptr<FamilyServiceInterface> familyService() const override { return service; }
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override { return api; }

  // A real service, so each page's requests pass through the same code the app uses before they
  // reach the script.
  std::shared_ptr<FamilyService> service = std::make_shared<FamilyService>(api);
  std::shared_ptr<FakeInviteViewFactory> inviteViews = std::make_shared<FakeInviteViewFactory>(log);
  std::shared_ptr<FakeJoinViewFactory> joinViews = std::make_shared<FakeJoinViewFactory>(log);
};

class RecordingInviteListener final : public FamilyInviteListener {
 public:
  // Counts finish reports, so a test can show that closing reports exactly once.
  void didFinishInvite(FamilyInviteInteractable&) override { ++finished; }
  int finished = 0;
};

class InviteTest : public ChildPagesTest {
 protected:
  // The invite request goes out on mount, so its answer must be queued first. An empty weak
  // pointer mounts the page with no listener.
  void mountInvite(std::weak_ptr<FamilyInviteListener> to) {
    router = FamilyInviteBuilder({std::shared_ptr<void>(), static_cast<FamilyInviteDependency*>(this)}).build(to);
    mount(*router);
  }
  void TearDown() override {
    if (router) unmount(*router);
  }
  FakeInviteView& view() { return lastView(inviteViews); }

  std::shared_ptr<RecordingInviteListener> listener = std::make_shared<RecordingInviteListener>();
  std::shared_ptr<FamilyInviteRouting> router;
};

// Expected model for a loaded invite. The expiry text is fixed whatever expiresAt says ("whenever"
// or empty), and there is no error.
FamilyInviteViewModel invite(std::string code, std::string link) {
  return FamilyInviteViewModel{std::move(code), std::move(link), "Expires in 7 days", false, std::nullopt};
}

TEST_F(InviteTest, ShowsLoadingThenTheCodeWithItsLink) {
  transport().respond(201, R"({"code":"AB12CD","expiresAt":"whenever"})");
  mountInvite(listener);
  settle();
  EXPECT_EQ(transport().request(0).url, api.url("/household/invitations"));
  // The first render is loading with empty code, link and expiry.
  EXPECT_EQ(view().renders.all(),
            (std::vector<FamilyInviteViewModel>{FamilyInviteViewModel{"", "", "", true, std::nullopt},
                                                invite("AB12CD", "https://pelmora.app/join/AB12CD")}));

  // A retry keeps the old code on screen while the new one is made.
  transport().respond(200, R"({"code":"ZZ99","expiresAt":"x"})");
  // Render 2 comes from the tap itself: it still carries the old code while loading, and the new
  // code only appears after settle.
  view().tapRetry();
  EXPECT_EQ(view().renders.all()[2].code, "AB12CD");
  EXPECT_TRUE(view().renders.all()[2].isLoading);
  settle();
  EXPECT_EQ(view().renders.last(), invite("ZZ99", "https://pelmora.app/join/ZZ99"));
  EXPECT_EQ(transport().requestCount(), 2u);

  view().tapClose();
  EXPECT_EQ(listener->finished, 1);
}

struct LinkCase {
  const char* name;
  std::string code;
  std::string link;
};

// Prints only the case's name, so test output shows the case rather than its fields.
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class InviteLinkTest : public InviteTest, public ::testing::WithParamInterface<LinkCase> {};

// The code goes into the link's last segment percent-encoded. Unreserved characters such as -_.~
// stay, while / ? = # % and space are escaped, so the code cannot add path segments, a query or a
// fragment. Even a code made only of dots is escaped, so it cannot be read as ".." in a path.
TEST_P(InviteLinkTest, CarriesTheCodeAsOnePathSegment) {
  nlohmann::json answer = {{"code", GetParam().code}, {"expiresAt", ""}};
  transport().respond(201, answer.dump());
  mountInvite(listener);
  settle();
  EXPECT_EQ(view().renders.last().code, GetParam().code);
  EXPECT_EQ(view().renders.last().link, GetParam().link);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, InviteLinkTest,
    ::testing::Values(LinkCase{"plain", "K7-x_y.z~", "https://pelmora.app/join/K7-x_y.z~"},
                      LinkCase{"slash_and_dots", "../admin", "https://pelmora.app/join/..%2Fadmin"},
                      LinkCase{"query_and_fragment", "a?b=1#c", "https://pelmora.app/join/a%3Fb%3D1%23c"},
                      LinkCase{"percent_and_space", "50% off", "https://pelmora.app/join/50%25%20off"},
                      LinkCase{"only_dots", "..", "https://pelmora.app/join/%2E%2E"}),
    CaseName());

TEST_F(InviteTest, AFailureShowsItsMessageOrTheFixedText) {
  // Three answers for three attempts: a 403 with no body gives the owner-only text, a 500 with an
  // "error" body gives the service's words, and a transport failure gives some non-empty text.
  transport().respond(403, "").respond(500, R"({"error":"Invites are paused"})").failTransport();
  mountInvite({});
  settle();
  EXPECT_EQ(view().renders.last(), (FamilyInviteViewModel{"", "", "", false, "Only the owner can do that."}));
  view().tapRetry();
  settle();
  EXPECT_EQ(view().renders.last().errorMessage, "Invites are paused");
  view().tapRetry();
  settle();
  EXPECT_FALSE(view().renders.last().errorMessage->empty());
  view().tapClose();  // no listener: nothing happens
}

TEST_F(InviteTest, AFailureWithoutAMessageShowsTheFixedText) {
  transport().fail(std::make_exception_ptr(std::runtime_error("")));
  mountInvite({});
  settle();
  // A thrown transport error carries no service message, so the fixed invite text is shown.
  EXPECT_EQ(view().renders.last(), (FamilyInviteViewModel{"", "", "", false, "Couldn't create an invite."}));
}

class RecordingJoinListener final : public JoinFamilyListener {
 public:
  void didJoinFamily(JoinFamilyInteractable&) override { calls.push_back("joined"); }
  void didCancelJoin(JoinFamilyInteractable&) override { calls.push_back("cancelled"); }
  std::vector<std::string> calls;
};

class JoinTest : public ChildPagesTest {
 protected:
  // The page is mounted before every test, so its first render is already recorded when a test
  // starts; TearDown always unmounts it.
  void SetUp() override {
    router = JoinFamilyBuilder({std::shared_ptr<void>(), static_cast<JoinFamilyDependency*>(this)}).build(listener);
    mount(*router);
  }
  void TearDown() override { unmount(*router); }
  FakeJoinView& view() { return lastView(joinViews); }

  std::shared_ptr<RecordingJoinListener> listener = std::make_shared<RecordingJoinListener>();
  std::shared_ptr<JoinFamilyRouting> router;
};

// The first render is idle with neither an error nor a question.
TEST_F(JoinTest, SendsTheCodeAsTheServiceKeepsItAndReportsTheJoinOnce) {
  EXPECT_EQ(view().renders.all(),
            (std::vector<JoinFamilyViewModel>{JoinFamilyViewModel{false, std::nullopt, std::nullopt}}));
  transport().respond(200, kGoodCode).respond(200, familyAnswer(kShared));
  auto held = transport().hold();
  // "  ab 12 " loses its blanks and inner space and is upper-cased to "AB12". kShared has another
  // member, so no content is read and the third request is the held accept.
  view().submit("  ab 12 ");
  // A second submit while the first runs sends nothing: the user joins once.
  view().submit("  ab 12 ");
  // A different code sent while the join runs is dropped as well, which is why exactly 3 requests
  // are counted.
  view().submit("other");
  settle();
  EXPECT_EQ(transport().requestCount(), 3u);
  EXPECT_EQ(transport().request(0).url, api.url("/household/invitations/check")) << "the code is checked first";
  EXPECT_EQ(transport().request(0).body, R"({"code":"AB12"})");
  EXPECT_EQ(transport().request(1).url, api.url("/household")) << "then who else is in the household";
  EXPECT_EQ(transport().request(2).url, api.url("/household/invitations/accept"));
  EXPECT_EQ(transport().request(2).body, R"({"code":"AB12"})");
  held->resolve(HttpResponse(200, {}, familyAnswer(kJoined)));
  settle();
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"joined"}));
  // After the join the form stays loading.
  EXPECT_EQ(view().renders.last(), (JoinFamilyViewModel{true, std::nullopt, std::nullopt}));
}

// A code as people copy it, or the link the invite page hands out pasted with the words of a
// message around it: the code is sent as the service keeps it.
TEST_F(JoinTest, TakesTheCodeOutOfAPastedInviteLink) {
  // Each case shows how a pasted text becomes the code that is sent. Dashes, spaces, an encoded
  // dash and words around the link are removed, and letters are upper-cased.
  const std::string base = FamilyInvitePresenter::kDefaultLinkBase;
  const struct {
    const char* name;
    std::string typed;
    std::string sent;
  } cases[] = {
      {"the invite link", base + "K7QX2P", "K7QX2P"},
      {"blanks around it", "  " + base + "K7QX2P \n", "K7QX2P"},
      {"a trailing slash, a query and a fragment", base + "K7QX2P/?via=mail#top", "K7QX2P"},
      {"no scheme", "pelmora.app/join/K7QX2P", "K7QX2P"},
      {"an encoded code", base + "hjjr%2Dnzdb", "HJJRNZDB"},
      {"a bare code in lower case", " k7qx2p ", "K7QX2P"},
      {"a code with a dash", "HJJR-NZDB", "HJJRNZDB"},
      {"a code with a space", "hjjr nzdb", "HJJRNZDB"},
      {"a link with words around it", "Join us on Pelmora: " + base + "HJJR-NZDB. See you!", "HJJRNZDB"},
      {"a link in brackets", "the code (" + base + "K7QX2P)", "K7QX2P"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round queues a check, the shared household and the accept. Because kShared keeps its
    // other member, exactly 3 requests are expected, and both the check (before) and the accept
    // (before + 2) must carry the extracted code.
    transport().respond(200, kGoodCode).respond(200, familyAnswer(kShared)).respond(200, familyAnswer(kJoined));
    const std::size_t before = transport().requestCount();
    view().submit(c.typed);
    settle();
    ASSERT_EQ(transport().requestCount(), before + 3);
    EXPECT_EQ(transport().request(before).body, nlohmann::json({{"code", c.sent}}).dump());
    EXPECT_EQ(transport().request(before + 2).body, nlohmann::json({{"code", c.sent}}).dump());
  }
}

// A text that holds no code is refused on the page, saying what the field takes; nothing is sent,
// and a code typed next joins.
TEST_F(JoinTest, ATextWithoutACodeIsRefusedSayingWhatIsExpected) {
  // Each text is rejected before any request: empty, blank, a percent sign, an underscore, and a
  // link whose segment decodes to "?".
  for (const char* typed : {"", "   ", "50% off", "HJJR_NZDB", "https://pelmora.app/join/%3F"}) {
    SCOPED_TRACE(typed);
    view().submit(typed);
    settle();
    EXPECT_EQ(transport().requestCount(), 0u);
    EXPECT_EQ(view().renders.last(), (JoinFamilyViewModel{false, kInviteCodeExpectedText, std::nullopt}));
  }
  transport().respond(200, kGoodCode).respond(200, familyAnswer(kShared)).respond(200, familyAnswer(kJoined));
  view().submit("HJJR-NZDB");
  settle();
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"joined"}));
}

TEST_F(JoinTest, AFailureShowsItsTextAndTheNextSubmitClearsIt) {
  transport()
      .respond(200, kGoodCode)
      .respond(200, familyAnswer(kShared))
      .fail(std::make_exception_ptr(std::runtime_error("")))
      .respond(404, "")
      .respond(200, kGoodCode)
      .respond(200, familyAnswer(kShared))
      .respond(200, familyAnswer(kJoined));
  view().submit("x");
  settle();
  // Request 2 is the accept, carrying "x" upper-cased. Its transport failure gives the fixed
  // "didn't work" text.
  EXPECT_EQ(transport().request(2).body, R"({"code":"X"})");
  EXPECT_EQ(view().renders.last(), (JoinFamilyViewModel{false, "That invite code didn't work.", std::nullopt}));
  const std::size_t before = view().renders.count();
  view().submit("bad");
  settle();
  // The first render after the next submit is loading with the old error cleared. A 404 with no
  // body at the check then shows the status code.
  EXPECT_EQ(view().renders.all()[before], (JoinFamilyViewModel{true, std::nullopt, std::nullopt}));
  EXPECT_EQ(view().renders.last(), (JoinFamilyViewModel{false, "Couldn't join the household (404).", std::nullopt}));
  view().submit("good");
  settle();
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"joined"}));
}

// The user's own household with what it holds, as the service answers the reads before a join.
void answerContents(ScriptedTransport& transport, const Family& family, const std::string& items,
                    const std::string& events, const std::string& transactions, const std::string& places) {
  // Queues the check answer, then the household, then its items, events, transactions and saved
  // places. A household with others skips the list reads, so leftover answers would serve later
  // requests.
  transport.respond(200, kGoodCode)
      .respond(200, familyAnswer(family))
      .respond(200, items)
      .respond(200, events)
      .respond(200, transactions)
      .respond(200, places);
}

const char* kTwoItems = R"([{"id":"g1","name":"Milk"},{"id":"g2","name":"Eggs"}])";
const char* kOneEvent = R"([{"id":"e1","title":"Dentist","date":"2026-12-20"}])";
const char* kOneTransaction =
    R"([{"id":"t1","amountCents":500,"type":"expense","category":"Food","occurredOn":"2026-12-02"}])";

// A join that would delete the user's own household with its data asks first, naming what goes;
// only "join" sends the code. Declining sends nothing and leaves the form as it was.
TEST_F(JoinTest, AJoinThatDeletesAHouseholdWithDataAsksFirst) {
  answerContents(transport(), kAlone, kTwoItems, kOneEvent, kOneTransaction, "[]");
  view().submit("CODE1");
  settle();
  // The question counts grocery items and events, and mentions the budget only because a
  // transaction exists.
  EXPECT_EQ(view().renders.last(),
            (JoinFamilyViewModel{false, std::nullopt,
                                 "You're the only member of \u201cHome\u201d. Joining another household deletes it "
                                 "with 2 grocery items, 1 event and its budget. This can't be undone."}));
  // 6 requests so far: the check, the household and the four content lists. The accept is still
  // unsent while the question is shown.
  EXPECT_EQ(transport().requestCount(), 6u) << "nothing joined yet";

  // Declining clears the question and leaves the form idle. A late "join" must then send nothing.
  view().answer(false);
  EXPECT_EQ(view().renders.last(), (JoinFamilyViewModel{false, std::nullopt, std::nullopt}));
  view().answer(true);
  EXPECT_EQ(transport().requestCount(), 6u) << "a declined question cannot be confirmed afterwards";

  answerContents(transport(), kAlone, "[]", "[]", "[]", R"([{"id":"p1","name":"Home","latitude":1,"longitude":2}])");
  transport().respond(200, familyAnswer(kJoined));
  view().submit("CODE2");
  settle();
  ASSERT_TRUE(view().renders.last().discardQuestion.has_value());
  EXPECT_NE(view().renders.last().discardQuestion->find("1 saved place."), std::string::npos);
  view().answer(true);
  settle();
  // The first round sent requests 0–5 and the second sent 6–11, so index 12 is the accept sent
  // only after "join".
  EXPECT_EQ(transport().request(12).url, api.url("/household/invitations/accept"));
  EXPECT_EQ(transport().request(12).body, R"({"code":"CODE2"})");
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"joined"}));
}

// Alone in an empty household, or with others who keep it: nothing is lost, nothing is asked.
TEST_F(JoinTest, AJoinThatDeletesNothingAsksNothing) {
  // Every content list is empty, so nothing would be lost: the join goes ahead with no question
  // ever rendered.
  answerContents(transport(), kAlone, "[]", "[]", "[]", "[]");
  transport().respond(200, familyAnswer(kJoined));
  view().submit("CODE");
  settle();
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"joined"}));
  for (const auto& model : view().renders.all()) EXPECT_EQ(model.discardQuestion, std::nullopt);
}

// When what would go cannot be read, nothing is joined and the form says why.
TEST_F(JoinTest, AFailedCheckJoinsNothing) {
  // The items read fails with 500, so reading stops there: 3 requests, no accept, and an idle form
  // showing an error.
  transport().respond(200, kGoodCode).respond(200, familyAnswer(kAlone)).respond(500, "");
  view().submit("CODE");
  settle();
  EXPECT_EQ(transport().requestCount(), 3u);
  EXPECT_FALSE(view().renders.last().isLoading);
  EXPECT_TRUE(view().renders.last().errorMessage.has_value());
  EXPECT_TRUE(listener->calls.empty());
}

// A code that lets nobody in is told in the service's words before anything else is read or asked,
// even by a user alone in a household full of data.
TEST_F(JoinTest, ARefusedCodeIsToldWithoutAskingAnything) {
  // The 404 at the check stops everything else, so the contents queued after it serve the next
  // submit instead. That submit asks, because kAlone holds two items.
  transport().respond(404, R"({"error":"That invite code isn't valid. Check it and try again."})");
  answerContents(transport(), kAlone, kTwoItems, "[]", "[]", "[]");
  view().submit("Orca plums");
  settle();
  EXPECT_EQ(transport().requestCount(), 1u);
  EXPECT_EQ(transport().request(0).url, api.url("/household/invitations/check"));
  EXPECT_EQ(view().renders.last(),
            (JoinFamilyViewModel{false, "That invite code isn't valid. Check it and try again.", std::nullopt}));
  view().submit("GOOD");
  settle();
  EXPECT_TRUE(view().renders.last().discardQuestion.has_value()) << "a good code asks";
}

// Opened for a code refused elsewhere, the page has the code back in its field and says why until
// the first submit.
TEST_F(ChildPagesTest, AJoinPageOpenedForARefusedCodeShowsItFirst) {
  auto listener = std::make_shared<RecordingJoinListener>();
  // Built with a refused invite, the page fills its field with that code and renders the given
  // reason first, without sending any request.
  auto router = JoinFamilyBuilder({std::shared_ptr<void>(), static_cast<JoinFamilyDependency*>(this)})
                    .build(listener, RefusedInvite{"Orca plums", "Refused elsewhere"});
  mount(*router);
  EXPECT_EQ(lastView(joinViews).filledCode, "Orca plums");
  EXPECT_EQ(lastView(joinViews).renders.all(),
            (std::vector<JoinFamilyViewModel>{JoinFamilyViewModel{false, "Refused elsewhere", std::nullopt}}));
  unmount(*router);
}

TEST_F(JoinTest, CancelClosesAtOnce) {
  // Cancel reports to the listener at once, with no request or settle needed.
  view().tapCancel();
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"cancelled"}));
}

}  // namespace
}  // namespace pelmora::testing
