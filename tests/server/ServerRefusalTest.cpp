/*
 * Checks that the server refuses requests with a 4xx status and a non-empty error text, and that
 * it changes nothing while doing so. The fixture signs up Robin, gives him a grocery, an event and
 * a place, and then signs up Kim, who starts outside Robin's household. The ids go into a map
 * under short names, so request paths can name them as {g}, {e} and so on. Each table test
 * compares the harness's fingerprint of the stored data before and after all its requests. The
 * last test lets Kim join through an invitation and checks what Robin can then see of her
 * positions.
 */
#include "tests/server/ServerHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pelmora::testing {
namespace {

// Bad input and reaches into another household: a clear 4xx with an "error" text, and not one
// row of the database changed.
class ServerRefusalTest : public ::testing::Test {
 protected:
  // Robin's records are added with his token before Kim exists. Her signUp gives her a household
  // of her own.
  void SetUp() override {
    Json robin = server.api().signUp("robin@example.com", "Robin");
    token = robin.at("accessToken");
    // Keys are used as {me}, {g}, {e}, {p} and {kim} in the table paths.
    ids["me"] = robin.at("userId");
    ids["g"] = add("/groceries", R"({"name":"Milk","quantity":""})");
    ids["e"] = add("/events", R"({"title":"Dentist","date":"2099-01-02","time":"","notes":""})");
    ids["p"] = add("/places", R"({"name":"Home","latitude":1,"longitude":2,"radiusMeters":100})");
    Json kim = server.api().signUp("kim@example.com", "Kim");
    kimToken = kim.at("accessToken");
    ids["kim"] = kim.at("userId");
  }

  // The body is sent as the exact text given, not rebuilt from a Json value.
  std::string add(const std::string& path, const std::string& body) {
    return server.api().call("POST", path, token, std::optional<std::string>(body)).json().at("id");
  }

  // Only the first occurrence of each placeholder is replaced. That is enough here, because every
  // path in these tables names each placeholder at most once. For example,
  // "/household/members/{me}/history" becomes Robin's wire id.
  std::string expand(std::string path) const {
    for (const auto& [name, id] : ids) {
      std::string placeholder = "{" + name + "}";
      if (auto at = path.find(placeholder); at != std::string::npos) path.replace(at, placeholder.size(), id);
    }
    return path;
  }

  ServerHarness server;
  std::string token;
  std::string kimToken;
  std::map<std::string, std::string> ids;
};

// body is a std::string so the body over 1 MiB can be built at run time. An empty body means the
// request is sent with no body at all.
struct BadInput {
  const char* name;
  const char* method;
  const char* path;
  std::string body;
  int status;
};

// The table mixes syntax errors (400), values outside their ranges (422), unknown or mismatched
// ids (404), a conflict (409) and a body that is too large (413).
TEST_F(ServerRefusalTest, BadInputIsRefusedAndChangesNothing) {
  const BadInput cases[] = {
      {"malformed JSON", "POST", "/groceries", R"({"name":"Milk",)", 400},
      {"an array for an object", "POST", "/groceries", R"(["Milk"])", 400},
      {"no body at all", "PUT", "/groceries/{g}", "", 400},
      {"a number for a name", "POST", "/groceries", R"({"name":7,"quantity":""})", 422},
      {"a missing key", "PUT", "/groceries/{g}", R"({"name":"Milk","quantity":""})", 422},
      {"a text for a flag", "PUT", "/groceries/{g}", R"({"name":"Milk","quantity":"","checked":"yes"})", 422},
      {"an empty grocery name", "POST", "/groceries", R"({"name":"  ","quantity":""})", 422},
      {"an empty event title", "PUT", "/events/{e}", R"({"title":"","date":"2099-01-02","time":"","notes":""})", 422},
      {"an impossible date", "POST", "/events", R"({"title":"X","date":"2099-02-30","time":"","notes":""})", 422},
      {"an impossible time", "POST", "/events", R"({"title":"X","date":"2099-02-03","time":"24:00","notes":""})", 422},
      {"an empty place name", "POST", "/places", R"({"name":"","latitude":1,"longitude":2,"radiusMeters":100})", 422},
      {"a latitude off the map", "POST", "/places", R"({"name":"X","latitude":90.5,"longitude":2,"radiusMeters":100})",
       422},
      {"a longitude off the map", "PATCH", "/places/{p}",
       R"({"name":"X","latitude":1,"longitude":-180.1,"radiusMeters":100})", 422},
      {"a radius of zero", "POST", "/places", R"({"name":"X","latitude":1,"longitude":2,"radiusMeters":0})", 422},
      {"a radius too large", "POST", "/places", R"({"name":"X","latitude":1,"longitude":2,"radiusMeters":50001})", 422},
      {"a fractional radius", "POST", "/places", R"({"name":"X","latitude":1,"longitude":2,"radiusMeters":1.5})", 422},
      {"a position off the map", "POST", "/location", R"({"latitude":-91,"longitude":0})", 422},
      {"a position before 1970", "POST", "/location", R"({"latitude":1,"longitude":0,"timestampMs":-1})", 422},
      {"an amount of zero", "POST", "/transactions",
       R"({"amountCents":0,"type":"expense","category":"Food","occurredOn":"2024-03-05"})", 422},
      {"an amount over 32 bits", "POST", "/transactions",
       R"({"amountCents":2147483648,"type":"expense","category":"Food","occurredOn":"2024-03-05"})", 422},
      {"an amount beyond 64 bits", "POST", "/transactions",
       R"({"amountCents":18446744073709551615,"type":"expense","category":"Food","occurredOn":"2024-03-05"})", 422},
      {"an empty category", "POST", "/transactions",
       R"({"amountCents":5,"type":"expense","category":" ","occurredOn":"2024-03-05"})", 422},
      {"a month thirteen", "GET", "/budget/summary?month=2024-13", "", 422},
      {"a month of the year 0", "GET", "/budget/summary?month=0000-01", "", 422},
      {"a negative speed", "POST", "/location", R"({"latitude":1,"longitude":0,"speedMps":-0.5})", 422},
      {"a limit of zero", "GET", "/transactions?limit=0", "", 422},
      {"an empty household name", "PATCH", "/household", R"({"name":""})", 422},
      {"an unknown invitation", "POST", "/household/invitations/accept", R"({"code":"NOPE2345"})", 404},
      {"an unknown grocery", "PUT", "/groceries/g999", R"({"name":"Milk","quantity":"","checked":false})", 404},
      {"a grocery id of another kind", "DELETE", "/groceries/{e}", "", 404},
      {"an unknown event", "GET", "/events/e999", "", 404},
      {"an unknown place", "DELETE", "/places/p999", "", 404},
      {"an unknown member", "DELETE", "/household/members/u999", "", 404},
      {"removing oneself", "DELETE", "/household/members/{me}", "", 422},
      {"leaving as the only member", "POST", "/household/leave", "", 409},
      {"a body over 1 MiB", "POST", "/groceries", R"({"name":")" + std::string(1 << 20, 'a') + R"(","quantity":""})",
       413},
  };
  // The fingerprint is taken once for the whole table, so a single stray write in any case fails
  // the last check.
  std::string before = server.fingerprint();
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty body is sent as no body, which is what makes the "no body at all" PUT a 400.
    auto body = c.body.empty() ? std::nullopt : std::optional<std::string>(c.body);
    Answer answer = server.api().call(c.method, expand(c.path), token, body);
    EXPECT_EQ(answer.status, c.status) << answer.body;
    // Each refusal must carry a text under "error", not just a status code.
    EXPECT_FALSE(answer.error().empty()) << answer.body;
  }
  EXPECT_EQ(server.fingerprint(), before);
}

// Kim's token is used on Robin's ids. Each request must get the same 404 as an id that does not
// exist.
TEST_F(ServerRefusalTest, AnotherHouseholdsRecordsCanBeNeitherReadNorChanged) {
  const BadInput cases[] = {
      {"change a grocery", "PUT", "/groceries/{g}", R"({"name":"Mine","quantity":"","checked":true})", 404},
      {"delete a grocery", "DELETE", "/groceries/{g}", "", 404},
      {"read an event", "GET", "/events/{e}", "", 404},
      {"change an event", "PUT", "/events/{e}", R"({"title":"Mine","date":"2099-01-02","time":"","notes":""})", 404},
      {"delete an event", "DELETE", "/events/{e}", "", 404},
      {"move a place", "PATCH", "/places/{p}", R"({"name":"Mine","latitude":1,"longitude":2,"radiusMeters":100})", 404},
      {"delete a place", "DELETE", "/places/{p}", "", 404},
      {"remove a member", "DELETE", "/household/members/{me}", "", 404},
      {"read a member's trail", "GET", "/household/members/{me}/history", "", 404},
  };
  std::string before = server.fingerprint();
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    auto body = c.body.empty() ? std::nullopt : std::optional<std::string>(c.body);
    // kimToken is used here instead of Robin's token. The paths still expand to Robin's ids.
    Answer answer = server.api().call(c.method, expand(c.path), kimToken, body);
    EXPECT_EQ(answer.status, c.status) << answer.body;
    EXPECT_FALSE(answer.error().empty());
  }
  EXPECT_EQ(server.fingerprint(), before);
  // Kim's own lists must also be empty arrays, so none of Robin's rows are shown to her.
  for (const char* list : {"/groceries", "/events", "/places", "/household/geofence-events", "/transactions"}) {
    EXPECT_EQ(server.api().call("GET", list, kimToken).json(), Json::array()) << list;
  }
}

TEST_F(ServerRefusalTest, AMemberWhoJoinsBringsNoPositionsFromBefore) {
  // Records a position for the given token, with latitude as the only value that changes, and
  // returns the status.
  auto record = [&](const std::string& who, double latitude) {
    return server.api()
        .call("POST", "/location", who, Json{{"latitude", latitude}, {"longitude", 2}, {"speedMps", 1.5}})
        .status;
  };
  // Kim reports latitude 10 while she is still in her own household.
  ASSERT_EQ(record(kimToken, 10), 204);
  std::string code = server.api().call("POST", "/household/invitations", token).json().at("code");
  ASSERT_EQ(server.api().call("POST", "/household/invitations/accept", kimToken, Json{{"code", code}}).status, 200);
  // After the join, Robin must see neither her position from before nor any history for her.
  EXPECT_EQ(server.api().call("GET", "/household/locations", token).json(), Json::array());
  EXPECT_EQ(server.api().call("GET", expand("/household/members/{kim}/history"), token).json(), Json::array());

  // A position reported after the join, at latitude 20, is the only one Robin sees, both in the
  // list and in her history.
  ASSERT_EQ(record(kimToken, 20), 204);
  Json locations = server.api().call("GET", "/household/locations", token).json();
  ASSERT_EQ(locations.size(), 1u);
  EXPECT_EQ(locations[0].at("latitude"), 20);
  EXPECT_EQ(server.api().call("GET", expand("/household/members/{kim}/history"), token).json().size(), 1u);
}

}  // namespace
}  // namespace pelmora::testing
