/*
 * Runs the test fake of the household service over real sockets and checks it two ways. The first
 * fixture sends raw HTTP through the program's libcurl client and checks status codes, JSON
 * bodies, token rotation, separation between households, injected failures and the fake's request
 * log. The second wires the program's own auth service, session manager, expiry service and
 * authenticated API client to the fake, as the app does, and checks sign-in, one-time token
 * renewal and the error text users see. gtest builds a fresh fixture for each test, so each test
 * starts with a fresh fake. runMain yields the result of each asynchronous call before the test
 * goes on.
 */
#include "tests/support/FakeHouseholdService.h"

#include "platform/http/CurlHttpClient.h"
#include "services/auth/AuthService.h"
#include "services/api/BuildHttpClient.h"
#include "services/household/FamilyService.h"
#include "services/groceries/GroceriesService.h"
#include "services/api/HttpAuthenticatedApiClient.h"
#include "services/api/HttpUnauthenticatedApiClient.h"
#include "services/demo/InMemoryKeyValueStore.h"
#include "services/demo/InMemorySecureStore.h"
#include "services/api/ServiceError.h"
#include "services/session/SessionExpiryService.h"
#include "services/session/SessionManager.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using Json = nlohmann::json;
using testing::FakeHouseholdService;
using testing::FakeTokenPair;
using testing::runMain;

// The fake spoken to over real sockets through the program's own libcurl client.
class FakeHouseholdServiceTest : public ::testing::Test {
 protected:
  // Serializes an optional JSON body with dump() and hands it to send; with no body, none is sent,
  // which suits GET and DELETE routes.
  HttpResponse call(HttpMethod method, const std::string& path, const std::string& accessToken = "",
                    std::optional<Json> body = std::nullopt) {
    return send(method, path, accessToken, body ? std::optional(body->dump()) : std::nullopt);
  }

  // Takes the body as raw text, so a test can post input that call could not build, such as the
  // unparsable {"name":"R",} that is expected to get 400.
  HttpResponse send(HttpMethod method, const std::string& path, const std::string& accessToken,
                    std::optional<std::string> body) {
    HttpHeaders headers;
    // An empty token adds no Authorization header at all, so "no token" and an unknown token such
    // as "not-a-token" reach the fake as different requests.
    if (!accessToken.empty()) headers.add("Authorization", "Bearer " + accessToken);
    // The path is appended to the fake's base URL as it is, query string included, e.g.
    // "/events?upcoming=1".
    return runMain(client->send({method, fake.baseUrl() + path, std::move(headers), std::move(body)}));
  }

  // nlohmann's parse throws on a body that is not JSON, so only call this on answers expected to
  // carry JSON.
  static Json json(const HttpResponse& response) { return Json::parse(response.body); }

  // Expects 201; value() falls back to an empty string for a missing key, so a failed sign-up
  // yields empty tokens and the later calls fail too, on top of the expectation failing here.
  FakeTokenPair signUp(const std::string& email, const std::string& name = "Robin") {
    auto response = call(HttpMethod::Post, "/auth/signup", "",
                         Json{{"name", name}, {"email", email}, {"password", "correct horse"}});
    EXPECT_EQ(response.status, 201) << response.body;
    Json body = json(response);
    return {body.value("accessToken", ""), body.value("refreshToken", "")};
  }

  // For any status but 200 it returns an empty pair, so callers that expect 401 can ignore the
  // result; on 200, at() throws if a token is missing.
  FakeTokenPair refresh(const std::string& refreshToken, int expectedStatus) {
    auto response = call(HttpMethod::Post, "/auth/refresh", "", Json{{"refreshToken", refreshToken}});
    EXPECT_EQ(response.status, expectedStatus) << response.body;
    if (response.status != 200) return {};
    return {json(response).at("accessToken"), json(response).at("refreshToken")};
  }

  // Declared first, so the client and its connections go before the server stops.
  FakeHouseholdService fake;
  std::unique_ptr<CurlHttpClient> client = std::make_unique<CurlHttpClient>();
};

// The email is sent with spaces around it and comes back trimmed, and the expected member list
// splices in the userId's own JSON, whatever type the fake gives it.
TEST_F(FakeHouseholdServiceTest, SignUpIssuesATokenPairThatOpensTheAccount) {
  auto signUp = call(HttpMethod::Post, "/auth/signup", "",
                     Json{{"name", "Robin"}, {"email", "  robin@example.com "}, {"password", "correct horse"}});
  ASSERT_EQ(signUp.status, 201) << signUp.body;
  Json account = json(signUp);
  EXPECT_EQ(account.at("email"), "robin@example.com");
  EXPECT_NE(account.at("accessToken"), account.at("refreshToken"));

  auto household = call(HttpMethod::Get, "/household", account.at("accessToken"));
  ASSERT_EQ(household.status, 200);
  EXPECT_EQ(json(household).at("myRole"), "owner");
  EXPECT_EQ(json(household).at("members"), Json::parse(R"([{"userId":)" + account.at("userId").dump() +
                                                       R"(,"name":"Robin","role":"owner","isYou":true}])"));

  // The login uses an upper-case form of the stored address and still matches, so email lookup
  // ignores case.
  auto login =
      call(HttpMethod::Post, "/auth/login", "", Json{{"email", "ROBIN@example.com"}, {"password", "correct horse"}});
  ASSERT_EQ(login.status, 200);
  EXPECT_EQ(json(login).at("user"), (Json{{"userId", account.at("userId")}, {"email", "robin@example.com"}}));
  // Each sign-in issues a fresh access token, not the one given at sign-up.
  EXPECT_NE(json(login).at("accessToken"), account.at("accessToken"));
}

// Robin's account is created first so that the wrong-password case and the duplicate-email case
// (409) have an account to hit.
TEST_F(FakeHouseholdServiceTest, SignInAndSignUpRefuseBadCredentialsAndInput) {
  signUp("robin@example.com");
  struct Case {
    const char* path;
    const char* body;
    int status;
  };
  // A wrong password and an unknown email both get 401; a missing or empty field, a short password
  // or a malformed address gets 422; unparsable JSON gets 400.
  const Case cases[] = {
      {"/auth/login", R"({"email":"robin@example.com","password":"wrong password"})", 401},
      {"/auth/login", R"({"email":"nobody@example.com","password":"correct horse"})", 401},
      {"/auth/login", R"({"email":"robin@example.com"})", 422},
      {"/auth/login", R"({"email":"","password":"correct horse"})", 422},
      {"/auth/signup", R"({"name":"R","email":"robin@example.com","password":"correct horse"})", 409},
      {"/auth/signup", R"({"name":"R","email":"robin2@example.com","password":"short"})", 422},
      {"/auth/signup", R"({"name":"R","email":"not an email","password":"correct horse"})", 422},
      {"/auth/signup", R"({"name":"R",})", 400},
  };
  for (const Case& c : cases) {
    // send rather than call, because the bodies are raw strings and one of them is not valid JSON.
    auto response = send(HttpMethod::Post, c.path, "", c.body);
    EXPECT_EQ(response.status, c.status) << c.path << " " << c.body;
  }
}

TEST_F(FakeHouseholdServiceTest, EveryAuthenticatedRouteChallengesAMissingOrUnknownToken) {
  // 15 routes, each tried with two tokens, gives the 30 requests the log is checked for. Entries 8
  // and 9 are the two tries of the fifth route, "/events?upcoming=1": first with no token, then
  // with "not-a-token".
  const std::pair<HttpMethod, const char*> routes[] = {
      {HttpMethod::Delete, "/account"},
      {HttpMethod::Get, "/budget/summary"},
      {HttpMethod::Get, "/transactions"},
      {HttpMethod::Post, "/transactions"},
      {HttpMethod::Get, "/events?upcoming=1"},
      {HttpMethod::Put, "/events/e1"},
      {HttpMethod::Patch, "/household"},
      {HttpMethod::Post, "/household/invitations/accept"},
      {HttpMethod::Delete, "/household/members/u1"},
      {HttpMethod::Get, "/household/members/u1/history"},
      {HttpMethod::Get, "/household/geofence-events"},
      {HttpMethod::Delete, "/groceries/completed"},
      {HttpMethod::Put, "/groceries/g1"},
      {HttpMethod::Post, "/location"},
      {HttpMethod::Patch, "/places/p1"},
  };
  for (const auto& [method, path] : routes) {
    for (const std::string token : {"", "not-a-token"}) {
      // Every route gets the same empty-object body, whatever its method.
      auto response = call(method, path, token, Json::object());
      EXPECT_EQ(response.status, 401) << path;
      EXPECT_EQ(response.headers.get("WWW-Authenticate"), "Bearer") << path;
    }
  }
  auto log = fake.requests();
  ASSERT_EQ(log.size(), 30u);
  // The log keeps the path and the query string apart, and records whether a bearer header was
  // present even when the token was unknown.
  EXPECT_EQ(log[8].path, "/events");
  EXPECT_EQ(log[8].query, "upcoming=1");
  EXPECT_FALSE(log[8].hadBearer);
  EXPECT_TRUE(log[9].hadBearer);
  EXPECT_EQ(log[9].status, 401);
}

TEST_F(FakeHouseholdServiceTest, RefreshRotatesThePairAndLogoutEndsIt) {
  FakeTokenPair first = signUp("robin@example.com");
  // Refreshing rotates both tokens, and the old refresh token is refused afterwards (the 401
  // below), so each refresh token works only once.
  FakeTokenPair second = refresh(first.refreshToken, 200);
  EXPECT_NE(second.accessToken, first.accessToken);
  EXPECT_NE(second.refreshToken, first.refreshToken);
  EXPECT_EQ(call(HttpMethod::Get, "/groceries", second.accessToken).status, 200);
  refresh(first.refreshToken, 401);

  // Logout takes the access token in the header and the refresh token in the body, and afterwards
  // both are refused.
  auto logout = call(HttpMethod::Post, "/auth/logout", second.accessToken, Json{{"refreshToken", second.refreshToken}});
  EXPECT_EQ(logout.status, 204);
  EXPECT_EQ(call(HttpMethod::Get, "/groceries", second.accessToken).status, 401);
  refresh(second.refreshToken, 401);
}

TEST_F(FakeHouseholdServiceTest, AnExpiredAccessTokenIsRefusedUntilThePairIsRenewed) {
  FakeTokenPair pair = signUp("robin@example.com");
  // Only the access tokens of this email expire; its refresh token still works, which is what lets
  // the pair be renewed below.
  fake.expireAccessTokens("robin@example.com");

  auto refused = call(HttpMethod::Get, "/groceries", pair.accessToken);
  EXPECT_EQ(refused.status, 401);
  EXPECT_EQ(refused.headers.get("WWW-Authenticate"), "Bearer");
  FakeTokenPair renewed = refresh(pair.refreshToken, 200);
  EXPECT_EQ(call(HttpMethod::Get, "/groceries", renewed.accessToken).status, 200);
}

TEST_F(FakeHouseholdServiceTest, GroceriesRoundTrip) {
  std::string token = signUp("robin@example.com").accessToken;
  auto milk = call(HttpMethod::Post, "/groceries", token, Json{{"name", "Milk"}, {"quantity", "2 l"}});
  ASSERT_EQ(milk.status, 201);
  std::string milkId = json(milk).at("id");
  auto eggs = call(HttpMethod::Post, "/groceries", token, Json{{"name", "Eggs"}, {"quantity", ""}});
  std::string eggsId = json(eggs).at("id");

  auto checked = call(HttpMethod::Put, "/groceries/" + milkId, token,
                      Json{{"name", "Oat milk"}, {"quantity", "1 l"}, {"checked", true}});
  ASSERT_EQ(checked.status, 200);
  auto list = call(HttpMethod::Get, "/groceries", token);
  // The edited item's version went from 1 to 2 and the untouched one stays at 1; the list keeps
  // creation order, milk first.
  EXPECT_EQ(
      json(list),
      Json::parse(R"([{"id":")" + milkId + R"(","name":"Oat milk","quantity":"1 l","checked":true,"version":2},)" +
                  R"({"id":")" + eggsId + R"(","name":"Eggs","quantity":"","checked":false,"version":1}])"));

  // A PUT missing quantity and checked is refused with 422, so the PUT takes the whole item rather
  // than a partial change.
  EXPECT_EQ(call(HttpMethod::Put, "/groceries/" + eggsId, token, Json{{"name", "Eggs"}}).status, 422);
  // Clearing completed items removes only the checked milk; the eggs stay and are then deleted by
  // id.
  EXPECT_EQ(call(HttpMethod::Delete, "/groceries/completed", token).status, 204);
  // The id travels percent-encoded; "g" is %67.
  EXPECT_EQ(call(HttpMethod::Delete, "/groceries/%67" + eggsId.substr(1), token).status, 204);
  EXPECT_EQ(json(call(HttpMethod::Get, "/groceries", token)), Json::array());
  // A second delete of the same id gets 404.
  EXPECT_EQ(call(HttpMethod::Delete, "/groceries/" + eggsId, token).status, 404);
}

TEST_F(FakeHouseholdServiceTest, ItemsOfAnotherHouseholdAreOutOfReach) {
  std::string robin = signUp("robin@example.com").accessToken;
  std::string kim = signUp("kim@example.com", "Kim").accessToken;
  std::string id = json(call(HttpMethod::Post, "/groceries", robin, Json{{"name", "Milk"}, {"quantity", ""}})).at("id");

  // Another household's item is answered 404, just like an id that does not exist, and Kim's own
  // list stays empty.
  EXPECT_EQ(call(HttpMethod::Delete, "/groceries/" + id, kim).status, 404);
  EXPECT_EQ(json(call(HttpMethod::Get, "/groceries", kim)), Json::array());
  EXPECT_EQ(json(call(HttpMethod::Get, "/groceries", robin)).size(), 1u);
}

TEST_F(FakeHouseholdServiceTest, FailNextAnswersTheNextRequestsToThatPathWithTheStatus) {
  std::string token = signUp("robin@example.com").accessToken;
  fake.clearRequests();
  // Arms two failures for GET /groceries only. The POST in between is not counted against them, so
  // the third GET is the first to succeed; clearRequests leaves the log holding just these four
  // calls.
  fake.failNext("GET", "/groceries", 2, 503, R"({"error":"Down for maintenance."})");

  auto first = call(HttpMethod::Get, "/groceries", token);
  EXPECT_EQ(first.status, 503);
  EXPECT_EQ(json(first).at("error"), "Down for maintenance.");
  EXPECT_EQ(call(HttpMethod::Post, "/groceries", token, Json{{"name", "Milk"}, {"quantity", ""}}).status, 201);
  EXPECT_EQ(call(HttpMethod::Get, "/groceries", token).status, 503);
  EXPECT_EQ(call(HttpMethod::Get, "/groceries", token).status, 200);
  std::vector<int> statuses;
  for (const auto& record : fake.requests()) statuses.push_back(record.status);
  EXPECT_EQ(statuses, (std::vector<int>{503, 201, 503, 200}));
}

TEST_F(FakeHouseholdServiceTest, AnInviteCodeMovesAMemberAndOnlyTheOwnerManages) {
  std::string owner = signUp("robin@example.com").accessToken;
  std::string guest = signUp("kim@example.com", "Kim").accessToken;
  auto invite = call(HttpMethod::Post, "/household/invitations", owner);
  ASSERT_EQ(invite.status, 201);
  std::string code = json(invite).at("code");

  // The code is sent with spaces around it and still accepted; the joiner becomes a member of a
  // household that now has two members.
  auto joined = call(HttpMethod::Post, "/household/invitations/accept", guest, Json{{"code", " " + code + " "}});
  ASSERT_EQ(joined.status, 200) << joined.body;
  EXPECT_EQ(json(joined).at("myRole"), "member");
  EXPECT_EQ(json(joined).at("members").size(), 2u);
  EXPECT_EQ(call(HttpMethod::Post, "/household/invitations/accept", guest, Json{{"code", "NOPE2345"}}).status, 404);

  auto refused = call(HttpMethod::Patch, "/household", guest, Json{{"name", "Kim's place"}});
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(json(refused).at("error"), "Only the owner can rename the household.");

  // The newcomer is taken as the second member listed, after the owner.
  std::string kimId = json(joined).at("members").at(1).at("userId");
  auto removed = call(HttpMethod::Delete, "/household/members/" + kimId, owner);
  ASSERT_EQ(removed.status, 200);
  EXPECT_EQ(json(removed).at("members").size(), 1u);
  auto kimsHousehold = json(call(HttpMethod::Get, "/household", guest));
  // A removed member is not left without a household: Kim owns a new one, with an id different
  // from Robin's.
  EXPECT_EQ(kimsHousehold.at("myRole"), "owner");
  EXPECT_NE(kimsHousehold.at("id"), json(removed).at("id"));
}

TEST_F(FakeHouseholdServiceTest, PositionsAroundAPlaceRaiseArrivalsDeparturesAndHistory) {
  std::string token = signUp("robin@example.com").accessToken;
  auto place = call(HttpMethod::Post, "/places", token,
                    Json{{"name", "Home"}, {"latitude", 38.7139}, {"longitude", -9.1394}, {"radiusMeters", 100}});
  ASSERT_EQ(place.status, 201);
  EXPECT_FALSE(json(place).contains("address"));

  auto inside = Json{{"latitude", 38.7140}, {"longitude", -9.1394}, {"timestampMs", 1000}};
  auto outside = Json{{"latitude", 38.7300}, {"longitude", -9.1394}, {"speedMps", 1.5}, {"timestampMs", 2000}};
  EXPECT_EQ(call(HttpMethod::Post, "/location", token, inside).status, 204);
  EXPECT_EQ(call(HttpMethod::Post, "/location", token, outside).status, 204);
  // Latitude 91 is outside the valid range of ±90, so the fix is refused with 422.
  EXPECT_EQ(call(HttpMethod::Post, "/location", token, Json{{"latitude", 91}, {"longitude", 0}}).status, 422);

  // Events come newest first: the exit at 2000 ms, then the enter at 1000 ms.
  Json events = json(call(HttpMethod::Get, "/household/geofence-events", token));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].at("type"), "exit");
  EXPECT_EQ(events[0].at("occurredAtMs"), 2000);
  EXPECT_EQ(events[1].at("type"), "enter");
  EXPECT_EQ(events[1].at("placeName"), "Home");

  Json locations = json(call(HttpMethod::Get, "/household/locations", token));
  ASSERT_EQ(locations.size(), 1u);
  EXPECT_EQ(locations[0].at("isYou"), true);
  EXPECT_EQ(locations[0].at("initial"), "R");
  std::string me = locations[0].at("userId");
  Json history = json(call(HttpMethod::Get, "/household/members/" + me + "/history", token));
  // History runs oldest first, so index 1 is the outside fix, the one that carried a speed.
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[1].at("speedMps"), 1.5);
}

TEST_F(FakeHouseholdServiceTest, BudgetSummarisesTheHouseholdsTransactions) {
  std::string token = signUp("robin@example.com").accessToken;
  const Json transactions[] = {
      {{"amountCents", 1250}, {"type", "expense"}, {"category", "Food"}, {"occurredOn", "2024-03-05"}},
      {{"amountCents", 4000},
       {"type", "expense"},
       {"category", "Rent"},
       {"merchant", "Landlord"},
       {"occurredOn", "2024-03-09"}},
      {{"amountCents", 100000}, {"type", "income"}, {"category", "Salary"}, {"occurredOn", "2024-03-01"}},
      {{"amountCents", 700}, {"type", "expense"}, {"category", "Food"}, {"occurredOn", "2024-02-20"}},
  };
  for (const Json& transaction : transactions)
    ASSERT_EQ(call(HttpMethod::Post, "/transactions", token, transaction).status, 201);

  // For March 2024, expenses are 1250 + 4000 = 5250 and income is 100000, so net is 94750. The 700
  // spent in February is left out of these totals.
  Json summary = json(call(HttpMethod::Get, "/budget/summary?month=2024-03", token));
  EXPECT_EQ(summary.at("spentCents"), 5250);
  EXPECT_EQ(summary.at("incomeCents"), 100000);
  EXPECT_EQ(summary.at("netCents"), 94750);
  // Categories are ordered by amount spent, largest first: Rent 4000, then Food 1250.
  EXPECT_EQ(summary.at("byCategory"),
            Json::parse(R"([{"category":"Rent","spentCents":4000},{"category":"Food","spentCents":1250}])"));
  // The trend covers six months and ends at the requested month, so index 5 is March and index 4
  // is February, with its 700.
  ASSERT_EQ(summary.at("trend").size(), 6u);
  EXPECT_EQ(summary.at("trend")[4], Json::parse(R"({"month":"2024-02","spentCents":700,"incomeCents":0})"));

  // The transactions come latest first by occurredOn, so limit=1 returns the Landlord expense of
  // 2024-03-09.
  Json latest = json(call(HttpMethod::Get, "/transactions?month=2024-03&limit=1", token));
  ASSERT_EQ(latest.size(), 1u);
  EXPECT_EQ(latest[0].at("merchant"), "Landlord");
  // Month 13 is refused with 422, and so, below, is an amount of zero.
  EXPECT_EQ(call(HttpMethod::Get, "/budget/summary?month=2024-13", token).status, 422);
  EXPECT_EQ(call(HttpMethod::Post, "/transactions", token,
                 Json{{"amountCents", 0}, {"type", "expense"}, {"category", "Food"}, {"occurredOn", "2024-03-05"}})
                .status,
            422);
}

TEST_F(FakeHouseholdServiceTest, CalendarEventsRoundTrip) {
  std::string token = signUp("robin@example.com").accessToken;
  // The date lies far in the future, so the event counts as upcoming; the second event, in 2000,
  // does not.
  Json body{{"title", "Dentist"}, {"date", "2999-01-02"}, {"time", "09:30"}, {"notes", ""}};
  auto created = call(HttpMethod::Post, "/events", token, body);
  ASSERT_EQ(created.status, 201);
  std::string id = json(created).at("id");
  call(HttpMethod::Post, "/events", token,
       Json{{"title", "Long ago"}, {"date", "2000-01-01"}, {"time", ""}, {"notes", ""}});

  // An empty time is accepted and reads back empty; "25:00" is refused with 422.
  body["time"] = "";
  EXPECT_EQ(call(HttpMethod::Put, "/events/" + id, token, body).status, 200);
  EXPECT_EQ(json(call(HttpMethod::Get, "/events/" + id, token)).at("time"), "");
  Json upcoming = json(call(HttpMethod::Get, "/events?upcoming=1", token));
  ASSERT_EQ(upcoming.size(), 1u);
  EXPECT_EQ(upcoming[0].at("id"), id);
  EXPECT_EQ(json(call(HttpMethod::Get, "/events", token)).size(), 2u);
  body["time"] = "25:00";
  EXPECT_EQ(call(HttpMethod::Put, "/events/" + id, token, body).status, 422);

  EXPECT_EQ(call(HttpMethod::Delete, "/events/" + id, token).status, 204);
  EXPECT_EQ(call(HttpMethod::Get, "/events/" + id, token).status, 404);
}

TEST_F(FakeHouseholdServiceTest, DemoSeedGivesAHouseholdToSignInTo) {
  // The demo account's password is whatever the test passes in; the seeded household has three
  // members, groceries, geofence events and locations.
  fake.seedDemo("demo-password");
  auto login =
      call(HttpMethod::Post, "/auth/login", "", Json{{"email", "demo@example.com"}, {"password", "demo-password"}});
  ASSERT_EQ(login.status, 200);
  std::string token = json(login).at("accessToken");

  Json household = json(call(HttpMethod::Get, "/household", token));
  EXPECT_EQ(household.at("name"), "The Rivera household");
  EXPECT_EQ(household.at("members").size(), 3u);
  EXPECT_FALSE(json(call(HttpMethod::Get, "/groceries", token)).empty());
  EXPECT_FALSE(json(call(HttpMethod::Get, "/household/geofence-events", token)).empty());
  EXPECT_EQ(json(call(HttpMethod::Get, "/household/locations", token)).size(), 3u);
}

// The program's own services, clients and session over the fake, as the app runs them.
class RealServicesAgainstTheFakeTest : public ::testing::Test {
 protected:
  // Robin is added through the fake's own method, not over HTTP, before any client call is made.
  void SetUp() override { fake.addUser("robin@example.com", "correct horse", "Robin"); }

  Session signIn() {
    // The address is sent with spaces around it, as a user might type it. The session is then
    // handed to the manager the authenticated client was built with.
    Session session = runMain(auth.login(" robin@example.com ", "correct horse").first());
    sessions->setSession(session);
    return session;
  }

  // Formats each logged request as "METHOD path status" so a whole exchange can be compared with
  // one vector.
  std::vector<std::string> requestLines() const {
    std::vector<std::string> lines;
    for (const auto& record : fake.requests())
      lines.push_back(record.method + " " + record.path + " " + std::to_string(record.status));
    return lines;
  }

  FakeHouseholdService fake;
  // The unauthenticated and authenticated clients share one HTTP client.
  std::shared_ptr<HttpClient> http = buildHttpClient();
  AuthService auth{std::make_shared<HttpUnauthenticatedApiClient>(http, fake.baseUrl())};
  std::shared_ptr<InMemoryKeyValueStore> store = std::make_shared<InMemoryKeyValueStore>();
  std::shared_ptr<InMemorySecureStore> secureStore = std::make_shared<InMemorySecureStore>();
  std::shared_ptr<SessionManager> sessions = std::make_shared<SessionManager>(store, secureStore);
  std::shared_ptr<SessionExpiryService> expiry = std::make_shared<SessionExpiryService>();
  // The client is built with both the session manager and the expiry service, so token renewal
  // goes through them.
  std::shared_ptr<HttpAuthenticatedApiClient> api =
      std::make_shared<HttpAuthenticatedApiClient>(http, fake.baseUrl(), sessions, expiry);
};

TEST_F(RealServicesAgainstTheFakeTest, SignsInAndKeepsTheGroceryList) {
  Session session = signIn();
  EXPECT_EQ(session.email, "robin@example.com");
  EXPECT_EQ(session.userId, fake.userIdOf("robin@example.com"));

  GroceriesService groceries(api);
  runMain(groceries.add("Milk", "2 l"));
  runMain(groceries.add("Eggs", ""));
  auto items = runMain(groceries.fetch());
  ASSERT_EQ(items.size(), 2u);
  runMain(groceries.update(items[0].id, "Milk", "2 l", true));
  runMain(groceries.clearCompleted());

  items = runMain(groceries.fetch());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].name, "Eggs");
  EXPECT_FALSE(items[0].checked);
}

TEST_F(RealServicesAgainstTheFakeTest, AnExpiredAccessTokenIsRenewedOnceAndTheRequestRepeated) {
  Session before = signIn();
  GroceriesService groceries(api);
  runMain(groceries.fetch());
  // The first fetch is made before the tokens expire; clearRequests then leaves only the renewal
  // exchange in the log.
  fake.expireAccessTokens("robin@example.com");
  fake.clearRequests();

  EXPECT_TRUE(runMain(groceries.fetch()).empty());
  // Exactly one 401, one refresh and one repeat of the request, with no second refresh and no
  // second retry.
  EXPECT_EQ(requestLines(),
            (std::vector<std::string>{"GET /groceries 401", "POST /auth/refresh 200", "GET /groceries 200"}));
  auto after = sessions->currentSession();
  ASSERT_TRUE(after.has_value());
  EXPECT_NE(after->accessToken, before.accessToken);
  EXPECT_NE(after->refreshToken, before.refreshToken);
  // The renewed refresh token is also stored in the secure store, under the manager's key.
  EXPECT_EQ(secureStore->get(SessionManager::kRefreshTokenKey), after->refreshToken);
}

TEST_F(RealServicesAgainstTheFakeTest, AFailedRenewalEndsInTheSessionText) {
  signIn();
  GroceriesService groceries(api);
  fake.expireAccessTokens("robin@example.com");
  // The refresh fails once with 500, so the renewal cannot complete and the fetch ends in a
  // ServiceError with the session-expired text.
  fake.failNext("POST", "/auth/refresh", 1, 500);

  try {
    runMain(groceries.fetch());
    FAIL() << "the fetch should have failed";
  } catch (const ServiceError& error) {
    EXPECT_STREQ(error.what(), "Your session expired. Please sign in again.");
  }
}

TEST_F(RealServicesAgainstTheFakeTest, TheHouseholdServiceShowsTheFakesOwnRefusalText) {
  std::string ownerId = fake.addUser("kim@example.com", "correct horse", "Kim");
  // Robin joins the household of Kim, whose id addUser returned, so Robin signs in as a member
  // rather than as the owner.
  fake.joinHousehold(*fake.userIdOf("robin@example.com"), ownerId);
  signIn();
  FamilyService family(api);

  Family household = runMain(family.family());
  EXPECT_EQ(household.members.size(), 2u);
  EXPECT_EQ(household.myRole, "member");
  try {
    runMain(family.rename("Robin's place"));
    FAIL() << "a member must not rename the household";
  } catch (const ServiceError& error) {
    // The fake's own 403 error text reaches the user unchanged through ServiceError.
    EXPECT_STREQ(error.what(), "Only the owner can rename the household.");
  }
}

}  // namespace
}  // namespace pelmora
