// Every service operation against every way a hostile or broken server can answer, through the real
// libcurl client and the real services: the text shown, the session kept or expired, no secret in
// any text, nothing sent where a redirect points, at most two requests per call to the service.

#include "platform/async/MainExecutor.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/HttpError.h"
#include "platform/json/JsonError.h"
#include "services/api/HttpAuthenticatedApiClient.h"
#include "services/api/HttpUnauthenticatedApiClient.h"
#include "services/api/ServiceError.h"
#include "services/auth/AuthService.h"
#include "services/auth/UserAccountService.h"
#include "services/budget/BudgetService.h"
#include "services/calendar/CalendarService.h"
#include "services/groceries/GroceriesService.h"
#include "services/household/FamilyService.h"
#include "services/location/NoopLocationController.h"
#include "services/location/RealLocationService.h"
#include "services/session/SessionManager.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/FaultServer.h"
#include "tests/support/NamedCase.h"
#include "tests/support/RecordingStores.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using testing::CountingExpiry;
using testing::failureOf;
using testing::FaultConnection;
using testing::FaultServer;
using testing::RawRequest;

// The text expected when a call does not fail: takesAnyStatus gives it for every status, and
// operations that read no body expect it on a 200 they cannot parse.
constexpr const char* kNoFailure = "no failure";
// Expected for every fault where no complete HTTP answer arrives: a short body, a reset, a stall
// past the time-out, a 50 MB body, or a reply that is not HTTP.
const std::string kConnectionText = HttpError::unreachable().what();
// Expected when an operation that reads the body gets a 200 whose JSON is malformed or has the
// wrong types.
const std::string kUnreadableText = JsonError::kMessage;
// The session's access and refresh tokens and the sign-in password; a check fails if any failure
// text holds one of them.
const std::vector<std::string> kSecrets = {"fake-access-1", "fake-refresh-1", "fake-pass"};

// Each enumerator is one way the server answers every request in a run. answerWith turns it into
// bytes on the connection, and expectedText turns it into the text the operation must show.
enum class Fault {
  ServerError,
  ServerErrorWithoutBody,
  MalformedJson,
  TruncatedBody,
  Reset,
  NeverAnswers,
  UnauthorizedEverywhere,
  HugeBody,
  RedirectElsewhere,
  WrongTypesAndHugeNumbers,
  NotHttp,
};

// The faults in the order each test walks them, each paired with the name SCOPED_TRACE prints when
// a check fails.
const std::vector<std::pair<Fault, const char*>> kFaults = {
    {Fault::ServerError, "500 with a body"},
    {Fault::ServerErrorWithoutBody, "500 without a body"},
    {Fault::MalformedJson, "malformed JSON"},
    {Fault::TruncatedBody, "truncated body"},
    {Fault::Reset, "reset"},
    {Fault::NeverAnswers, "never answering"},
    {Fault::UnauthorizedEverywhere, "401 on everything"},
    {Fault::HugeBody, "50 MB body"},
    {Fault::RedirectElsewhere, "302 to another host"},
    {Fault::WrongTypesAndHugeNumbers, "wrong types and huge numbers"},
    {Fault::NotHttp, "not HTTP"},
};

// The server's own text for a refused request quotes what the request carried (its Authorization
// header, or the password in its body), as a careless server or proxy might.
constexpr const char* kEchoBody = R"({"error":"Refused: Authorization: Bearer fake-access-1"})";
// What kEchoBody's error must become once shown: the token after "Bearer" is replaced, so an
// authenticated operation's 500 keeps the server's words but loses the secret.
constexpr const char* kEchoShown = "Refused: Authorization: Bearer <redacted>";

// Chooses the refusal by what the request carried: the access token in a header gives kEchoBody,
// the password in the body gives a refusal quoting it, and anything else gives a plain refusal.
// Each secret comes back only when it was sent.
std::string echoBody(const RawRequest& request) {
  if (request.hasHeaderValue("Bearer fake-access-1")) return kEchoBody;
  if (request.body.find("fake-pass") != std::string::npos) return R"({"error":"Refused: fake-pass"})";
  return R"({"error":"Refused."})";
}

// Every request in a run, token renewals included, meets the same fault, so a retry after renewal
// fails just as the first try did.
void answerWith(Fault fault, const std::string& redirectTarget, const RawRequest& request,
                FaultConnection& connection) {
  switch (fault) {
    case Fault::ServerError:
      connection.send(FaultServer::answer(500, echoBody(request), "Content-Type: application/json\r\n"));
      return;
    case Fault::ServerErrorWithoutBody:
      connection.send(FaultServer::answer(500, ""));
      return;
    case Fault::MalformedJson:
      connection.send(FaultServer::answer(200, R"([{"id":"g-1","name":)"));
      return;
    case Fault::TruncatedBody:
      // Content-Length promises 400 bytes, but only the start of a JSON array arrives before the
      // close. The client must report a broken connection rather than parse the fragment.
      connection.send("HTTP/1.1 200 OK\r\nContent-Length: 400\r\nConnection: close\r\n\r\n[{\"id\":");
      return;
    case Fault::Reset:
      connection.reset();
      return;
    case Fault::NeverAnswers:
      connection.stall();
      return;
    case Fault::UnauthorizedEverywhere:
      // Every path answers 401, renewal included, so the authenticated client cannot renew and
      // reports the expiry once for each service request.
      connection.send(FaultServer::answer(401, "", "WWW-Authenticate: Bearer\r\n"));
      return;
    case Fault::HugeBody:
      // There is no Content-Length and the connection closes at the end, so the body runs until
      // the server stops. The 50 MB flood starts only when send reports the headers written, and
      // the operation must end with the connection text.
      if (connection.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) connection.flood(50 * 1024 * 1024);
      return;
    case Fault::RedirectElsewhere:
      // Points at the run's second server, which must receive nothing. So the client may not
      // follow the redirect, and the 302 counts as a refused status.
      connection.send(FaultServer::answer(302, "", "Location: " + redirectTarget + "/steal\r\n"));
      return;
    case Fault::WrongTypesAndHugeNumbers:
      // 1e999 is beyond the range of a double, the name is a number wider than 64 bits, checked is
      // a string, and amountCents exceeds 32 bits. Any operation that reads the body must refuse
      // it as unreadable.
      connection.send(FaultServer::answer(
          200, R"([{"id":1e999,"name":123456789012345678901234567890,"checked":"yes","amountCents":99999999999}])"));
      return;
    case Fault::NotHttp:
      // The greeting line of another protocol, with no HTTP status line for the client to read.
      connection.send("220 mail.example.test ESMTP ready\r\n");
      return;
  }
}

// The services of one signed-in user over the real client, with time-outs short enough for a test.
struct Services {
  // Members are built in declaration order, not in the order listed here. So session, stores,
  // sessions and expiry exist before api takes them, and http is set before api and auth share it.
  explicit Services(const std::string& baseUrl)
      : http(std::make_shared<CurlHttpClient>(limits())),
        api(std::make_shared<HttpAuthenticatedApiClient>(http, baseUrl, sessions, expiry)),
        auth(std::make_shared<HttpUnauthenticatedApiClient>(http, baseUrl)),
        account(api),
        budget(api),
        calendar(api),
        groceries(api),
        family(api),
        location(std::make_shared<NoopLocationController>(), api, MainExecutor::immediate()) {
    // Stored before any call so authenticated requests carry fake-access-1; the test compares the
    // manager's session with this value afterwards.
    sessions->setSession(session);
  }
  // Stops the location service before the members it uses are destroyed.
  ~Services() { location.shutdown(); }

  static TransferLimits limits() {
    TransferLimits limits;
    // The stalled request of NeverAnswers fails after 500 ms, so eleven faults per operation stay
    // quick.
    limits.stallTimeout = 500ms;
    return limits;
  }

  // Its two tokens are among kSecrets, and echoBody looks for its access token in the headers.
  const Session session{"ann@example.test", "fake-access-1", "fake-refresh-1", "u-1"};
  testing::RecordingStores stores;
  std::shared_ptr<SessionManager> sessions = std::make_shared<SessionManager>(stores.keyValue, stores.secure);
  std::shared_ptr<CountingExpiry> expiry = std::make_shared<CountingExpiry>();
  std::shared_ptr<CurlHttpClient> http;
  std::shared_ptr<HttpAuthenticatedApiClient> api;
  AuthService auth;
  UserAccountService account;
  BudgetService budget;
  CalendarService calendar;
  GroceriesService groceries;
  FamilyService family;
  RealLocationService location;
};

// Runs the task to its end and drops the value, so every operation has the shape Task<void>. A
// failure is not caught here and reaches failureOf.
template <class T>
Task<void> discard(Task<T> task) {
  (void)co_await std::move(task);
}
// A flow is awaited only up to its first value, the single read that the operation counts as one
// request.
template <class T>
Task<void> discard(Flow<T> flow) {
  auto first = flow.first();
  (void)co_await std::move(first);
}

using Refusal = std::function<std::string(int status)>;

// The text of failure(status, fallback), the form most loading and saving operations use for a
// status they refuse.
Refusal withFallback(std::string fallback) {
  return [fallback](int status) { return std::string(failure(status, fallback).what()); };
}
// Puts the status between two fixed parts: 500 with "Sign up failed (" and "). Please try again."
// gives "Sign up failed (500). Please try again.".
Refusal withWords(std::string before, std::string after) {
  return [before, after](int status) { return before + std::to_string(status) + after; };
}
// For an operation that succeeds whatever status comes back, so each refusal expects kNoFailure.
Refusal takesAnyStatus() {
  return [](int) { return std::string(kNoFailure); };
}
// A 401 gives the session-expired text; any other status is appended to the fallback, so 500 with
// "Couldn't rename the household" gives "Couldn't rename the household (500).".
Refusal householdRule(std::string fallback) {
  return [fallback](int status) {
    return status == 401 ? std::string("Your session expired. Please sign in again.")
                         : fallback + " (" + std::to_string(status) + ").";
  };
}

// One row of the table: how to call the operation on fresh services, and what it must show for
// each status it refuses.
struct Operation {
  std::string name;
  std::function<Task<void>(Services&)> call;
  Refusal refused;        // the text for a status the operation does not accept
  bool readsBody = true;  // a 200 it cannot read fails it
  // False for sign-in, sign-up and sign-out, which use the unauthenticated client; only
  // authenticated operations report an expiry on 401.
  bool authenticated = true;
  int calls = 1;  // requests to the service, renewals not counted
};
// Lets googletest print a parameter by its name instead of its bytes.
void PrintTo(const Operation& op, std::ostream* out) { *out << op.name; }

// Derives one operation's text under one fault from its Refusal and its readsBody and
// authenticated flags. For example, DeleteGrocery reads no body, so under MalformedJson it expects
// kNoFailure.
std::string expectedText(const Operation& op, Fault fault) {
  switch (fault) {
    case Fault::ServerError:
      // Every refusal shows the server's words, tokens redacted; the sign-in and sign-up echo holds
      // the password, so their own text stands in for it.
      if (!op.authenticated || op.refused(500) == kNoFailure) return op.refused(500);
      return kEchoShown;
    case Fault::ServerErrorWithoutBody:
      // With no body there are no server words, so the operation shows its own text for 500.
      return op.refused(500);
    case Fault::UnauthorizedEverywhere:
      return op.refused(401);
    case Fault::RedirectElsewhere:
      // The redirect is not followed; its 302 is refused like any other status.
      return op.refused(302);
    case Fault::MalformedJson:
    case Fault::WrongTypesAndHugeNumbers:
      return op.readsBody ? kUnreadableText : kNoFailure;
    case Fault::TruncatedBody:
    case Fault::Reset:
    case Fault::NeverAnswers:
    case Fault::HugeBody:
    case Fault::NotHttp:
      return kConnectionText;
  }
  // Reached only by a value outside the enumerators handled above.
  return {};
}

// Every row starts with a body read, an authenticated client and one request. withoutBody,
// signedOut and withReload each change one of these and can nest, as in
// signedOut(withoutBody(...)).
Operation op(std::string name, std::function<Task<void>(Services&)> call, Refusal refused) {
  Operation operation;
  operation.name = std::move(name);
  operation.call = std::move(call);
  operation.refused = std::move(refused);
  return operation;
}
Operation withoutBody(Operation operation) {
  operation.readsBody = false;
  return operation;
}
Operation signedOut(Operation operation) {
  operation.authenticated = false;
  return operation;
}
// The place is saved and the places are read again, which makes two requests. A 401 run then
// expects two expiries, and the server may see up to four requests.
Operation withReload(Operation operation) {
  operation.calls = 2;
  return operation;
}

std::vector<Operation> operations() {
  // A 1250-cent food expense on 2024-03-05, built once and copied into the AddTransaction lambda.
  const NewTransaction transaction(1250, "expense", "Food", std::nullopt, "2024-03-05", std::nullopt);
  return {
      signedOut(op(
          "SignIn", [](Services& s) { return discard(s.auth.login("ann@example.test", "fake-pass")); },
          [](int status) {
            // For sign-in, a 401 means wrong credentials, not an expired session.
            return status == 401 ? std::string("Invalid email or password.")
                                 : "Sign in failed (" + std::to_string(status) + "). Please try again.";
          })),
      signedOut(op(
          "SignUp", [](Services& s) { return discard(s.auth.signup("ann@example.test", "fake-pass", "Ann")); },
          withWords("Sign up failed (", "). Please try again."))),
      signedOut(withoutBody(op(
          "SignOut", [](Services& s) { return discard(s.auth.logout("fake-access-1", "fake-refresh-1")); },
          takesAnyStatus()))),
      withoutBody(op(
          "DeleteAccount", [](Services& s) { return discard(s.account.deleteAccount()); },
          withWords("Couldn't delete your account (", "). Please try again."))),
      op(
          "BudgetSummary", [](Services& s) { return discard(s.budget.summary("2024-03")); },
          withFallback("Couldn't load your budget")),
      op(
          "BudgetTransactions", [](Services& s) { return discard(s.budget.transactions("2024-03", 20)); },
          withFallback("Couldn't load transactions")),
      op(
          "AddTransaction", [transaction](Services& s) { return discard(s.budget.create(transaction)); },
          withFallback("Couldn't save the transaction")),
      op(
          "Calendar", [](Services& s) { return discard(s.calendar.fetch()); },
          withFallback("Couldn't load your calendar")),
      op(
          "UpcomingEvents", [](Services& s) { return discard(s.calendar.upcoming()); }, takesAnyStatus()),
      op(
          "OneEvent", [](Services& s) { return discard(s.calendar.event("e-1")); },
          withFallback("Couldn't load the event")),
      withoutBody(op(
          "AddEvent", [](Services& s) { return discard(s.calendar.add("Dentist", "2024-03-05", "09:30", "")); },
          withFallback("Couldn't save the event"))),
      withoutBody(op(
          "UpdateEvent",
          [](Services& s) { return discard(s.calendar.update("e-1", "Dentist", "2024-03-05", "", "notes")); },
          withFallback("Couldn't save the event"))),
      withoutBody(op(
          "DeleteEvent", [](Services& s) { return s.calendar.deleteEvent("e-1"); },
          withFallback("Couldn't delete the event"))),
      op(
          "GroceryList", [](Services& s) { return discard(s.groceries.fetch()); },
          withFallback("Couldn't load your list")),
      withoutBody(op(
          "AddGrocery", [](Services& s) { return s.groceries.add("Milk", "2 l"); },
          withFallback("Couldn't add the item"))),
      withoutBody(op(
          "UpdateGrocery", [](Services& s) { return discard(s.groceries.update("g-1", "Milk", "1 l", true)); },
          withFallback("Couldn't update the item"))),
      withoutBody(op(
          "DeleteGrocery", [](Services& s) { return s.groceries.deleteItem("g-1"); },
          withFallback("Couldn't delete the item"))),
      withoutBody(op(
          "ClearCompletedGroceries", [](Services& s) { return s.groceries.clearCompleted(); },
          withFallback("Couldn't clear completed items"))),
      withoutBody(op(
          "ClearGroceries", [](Services& s) { return s.groceries.clearAll(); },
          withFallback("Couldn't clear the list"))),
      op(
          "Household", [](Services& s) { return discard(s.family.family()); },
          householdRule("Couldn't load your household")),
      op(
          "RenameHousehold", [](Services& s) { return discard(s.family.rename("Home")); },
          householdRule("Couldn't rename the household")),
      op(
          "CreateInvite", [](Services& s) { return discard(s.family.createInvite()); },
          householdRule("Couldn't create an invite")),
      op(
          "AcceptInvite", [](Services& s) { return discard(s.family.acceptInvite("ABC123")); },
          householdRule("Couldn't join the household")),
      op(
          "LeaveHousehold", [](Services& s) { return discard(s.family.leave()); },
          householdRule("Couldn't leave the household")),
      op(
          "RemoveMember", [](Services& s) { return discard(s.family.removeMember("u-2")); },
          householdRule("Couldn't remove that member")),
      op(
          "MemberHistory", [](Services& s) { return discard(s.location.memberHistory("u-2")); },
          withFallback("Couldn't load the trail")),
      op(
          "RefreshPlaces", [](Services& s) { return s.location.refreshPlaces(); },
          withFallback("Couldn't load the places")),
      withReload(withoutBody(op(
          "CreatePlace",
          [](Services& s) { return discard(s.location.createPlace("Gym", std::nullopt, 51.5, -0.1, 100)); },
          withFallback("Couldn't save the place")))),
      withReload(withoutBody(op(
          "UpdatePlace",
          [](Services& s) { return discard(s.location.updatePlace("p-1", "Gym", "High St", 51.5, -0.1, 80)); },
          withFallback("Couldn't save the place")))),
      withReload(withoutBody(op(
          "DeletePlace", [](Services& s) { return s.location.deletePlace("p-1"); },
          withFallback("Couldn't delete the place")))),
  };
}

class FaultTable : public ::testing::TestWithParam<Operation> {};

// Each fault runs against its own pair of servers and its own Services, so counts and sessions
// never carry over from one fault to the next.
TEST_P(FaultTable, EveryFaultShowsTheRightTextKeepsTheSessionAndLeaksNothing) {
  const Operation& op = GetParam();
  for (const auto& entry : kFaults) {
    // Named copies: a lambda cannot portably capture a structured binding (C++20 allows it, clang 14
    // does not).
    const auto fault = entry.first;
    SCOPED_TRACE(entry.second);
    // Answers anything with an empty array, so a client that followed the redirect would quietly
    // succeed; only the empty-request check below catches it.
    FaultServer elsewhere([](const RawRequest&, FaultConnection& c) { c.send(FaultServer::answer(200, "[]")); });
    const std::string target = elsewhere.baseUrl();
    FaultServer server(
        [fault, target](const RawRequest& request, FaultConnection& c) { answerWith(fault, target, request, c); });
    std::string text;
    int expiries = 0;
    std::optional<Session> after;
    // A placeholder, overwritten inside the block with the session that Services stores.
    Session before("", "", "", "");
    {
      // The block destroys Services, stopping location, before the checks read the copied results.
      Services services(server.baseUrl() + "/api/v1");
      before = services.session;
      // The call's failure text, compared with expectedText below; a call that must succeed
      // expects kNoFailure.
      text = failureOf(op.call(services));
      expiries = services.expiry->reports;
      after = services.sessions->currentSession();
    }

    EXPECT_EQ(text, expectedText(op, fault));
    // An expiry is reported only when every answer is 401 and the operation is authenticated. It
    // is reported once per service request: 2 for the place changes, 1 for the rest.
    EXPECT_EQ(expiries, fault == Fault::UnauthorizedEverywhere && op.authenticated ? op.calls : 0);
    // The stored session stays as it was under every fault, 401 included; the expiry is only
    // reported to the counting object.
    EXPECT_EQ(after, before);
    for (const std::string& secret : kSecrets) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    EXPECT_TRUE(elsewhere.requests().empty());
    // At most two requests reach the server for each service request, e.g. 4 for CreatePlace.
    EXPECT_LE(server.requests().size(), static_cast<std::size_t>(2 * op.calls));
  }
}

// One instance for each row of operations(), named by CaseName.
INSTANTIATE_TEST_SUITE_P(EveryOperation, FaultTable, ::testing::ValuesIn(operations()), testing::CaseName());

}  // namespace
}  // namespace pelmora
