/*
 * Defines two records shaped like service records, each reading through JsonReader in fromJson and
 * writing through JsonWriter in toJson, and tests readJson, parseJson and writeJson against them.
 * Reading is strict. It handles required, defaulted and nullable fields and exact integer ranges,
 * and it gives one fixed error text for any malformed or mistyped input, without ever quoting the
 * body. parseJson also refuses documents nested deeper than 64 levels, or made of huge numbers of
 * tiny values, as unreadable. Writing is compact, follows toJson's field order, leaves out fields
 * equal to their defaults, and round-trips through readJson.
 */
#include "platform/json/JsonText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// One record with every kind of field the services declare.
struct PlaceRecord {
  std::string id;
  std::optional<std::string> address;  // "or null", default nothing
  double latitude = 0;
  std::int32_t radiusMeters = 150;  // default 150
  std::int64_t occurredAtMs = 0;    // default 0
  bool isYou = false;               // default false
  std::string name;                 // default ""
  std::optional<double> speed;      // no default: written as null while absent

  bool operator==(const PlaceRecord&) const = default;

  // The brace list follows member order, so each reader call must sit at its field's position.
  // required fails on a missing or null key. optional takes the default only when the key is
  // absent and treats null as an error. nullable gives nullopt for either an absent key or null.
  static PlaceRecord fromJson(const JsonReader& json) {
    return {json.required<std::string>("id"),
            json.nullable<std::string>("address"),
            json.required<double>("latitude"),
            json.optional<std::int32_t>("radiusMeters", 150),
            json.optional<std::int64_t>("occurredAtMs", 0),
            json.optional<bool>("isYou", false),
            json.optional<std::string>("name", ""),
            json.nullable<double>("speed")};
  }
  // fieldOmitDefault writes the key only when the value differs from the given default. Plain
  // field always writes, so an absent speed comes out as null.
  void toJson(JsonWriter& json) const {
    json.field("id", id)
        .fieldOmitDefault("address", address, std::nullopt)
        .field("latitude", latitude)
        .fieldOmitDefault("radiusMeters", radiusMeters, 150)
        .fieldOmitDefault("occurredAtMs", occurredAtMs, 0)
        .fieldOmitDefault("isYou", isYou, false)
        .fieldOmitDefault("name", name, "")
        .field("speed", speed);
  }
};

struct HouseholdRecord {
  std::string name;
  std::vector<PlaceRecord> places;

  static HouseholdRecord fromJson(const JsonReader& json) {
    // The list field reads each element with PlaceRecord::fromJson; a non-array value, or any bad
    // element, fails the whole read.
    return {json.required<std::string>("name"), json.required<std::vector<PlaceRecord>>("places")};
  }
  void toJson(JsonWriter& json) const { json.field("name", name).field("places", places); }
};

TEST(JsonReadTest, ReadsFieldsAppliesDefaultsAndIgnoresUnknownKeys) {
  // Unknown keys are skipped, even ones holding nested values, and a negative radius is taken as
  // is.
  auto full = readJson<PlaceRecord>(
      R"({"extra":{"deep":[1,2]},"id":"p1","address":"Main St 1","latitude":51,"radiusMeters":-20,)"
      R"("occurredAtMs":9007199254740993,"isYou":true,"name":"Home \u00e9\"","speed":1.5})");
  // 9007199254740993 is 2^53 + 1, which no double holds exactly, so equality shows the int64 field
  // was read without passing through a double.
  EXPECT_EQ(full, (PlaceRecord{"p1", "Main St 1", 51.0, -20, 9007199254740993, true, "Home \u00e9\"", 1.5}));

  // Surrounding whitespace is allowed. Missing optional fields take their defaults, and an
  // explicit null address reads as nullopt.
  auto sparse = readJson<PlaceRecord>(R"( {"id":"p2","latitude":-0.5,"address":null} )");
  EXPECT_EQ(sparse, (PlaceRecord{"p2", std::nullopt, -0.5, 150, 0, false, "", std::nullopt}));
}

// Each bound of int32 and int64 reads exactly; the deviation test below refuses the next value
// past each bound.
TEST(JsonReadTest, AcceptsTheEdgesOfEachIntegerRange) {
  auto low = readJson<PlaceRecord>(R"({"id":"a","latitude":0,"radiusMeters":-2147483648,)"
                                   R"("occurredAtMs":-9223372036854775808})");
  EXPECT_EQ(low.radiusMeters, INT32_MIN);
  EXPECT_EQ(low.occurredAtMs, INT64_MIN);
  auto high = readJson<PlaceRecord>(R"({"id":"a","latitude":0,"radiusMeters":2147483647,)"
                                    R"("occurredAtMs":9223372036854775807})");
  EXPECT_EQ(high.radiusMeters, INT32_MAX);
  EXPECT_EQ(high.occurredAtMs, INT64_MAX);
}

TEST(JsonReadTest, RejectsEveryDeviationWithTheFixedMessage) {
  const char* bodies[] = {
      "",
      "not json",
      R"({"id":"a","latitude":0} trailing)",
      R"({"id":"a","latitude":0,})",
      R"({id:"a","latitude":0})",
      R"({"id":'a',"latitude":0})",
      R"({"id":"a", /* comment */ "latitude":0})",
      R"(["id","a"])",
      R"("just text")",
      "null",
      R"({"latitude":0})",                               // required key missing
      R"({"id":null,"latitude":0})",                     // null for a required field
      R"({"id":"a","latitude":0,"radiusMeters":null})",  // null for a field with a default
      R"({"id":"a","latitude":0,"name":null})",
      R"({"id":7,"latitude":0})",  // wrong types
      R"({"id":"a","latitude":"51.0"})",
      R"({"id":"a","latitude":0,"isYou":1})",
      R"({"id":"a","latitude":0,"name":false})",
      R"({"id":"a","latitude":0,"address":3})",
      R"({"id":"a","latitude":0,"radiusMeters":"150"})",
      R"({"id":"a","latitude":0,"radiusMeters":150.0})",  // no float-to-integer conversion
      R"({"id":"a","latitude":0,"radiusMeters":1.5})",
      R"({"id":"a","latitude":0,"radiusMeters":1e2})",
      R"({"id":"a","latitude":0,"radiusMeters":2147483648})",  // out of range
      R"({"id":"a","latitude":0,"radiusMeters":-2147483649})",
      R"({"id":"a","latitude":0,"occurredAtMs":9223372036854775808})",
      R"({"id":"a","latitude":0,"occurredAtMs":-9223372036854775809})",
      R"({"id":"a","latitude":1e400})",
      "{\"id\":\"\xff\",\"latitude\":0}",  // not UTF-8
  };
  // Each body must raise JsonError carrying the same fixed text, whatever the kind of deviation.
  for (const char* body : bodies) {
    try {
      (void)readJson<PlaceRecord>(body);
      ADD_FAILURE() << "accepted: " << body;
    } catch (const JsonError& error) {
      EXPECT_STREQ(error.what(), "The server sent a response that could not be read.") << body;
    }
  }
}

// The parse fails inside a record that holds a credential-like value, and the message must not
// contain any of it.
TEST(JsonReadTest, ErrorNeverQuotesTheBody) {
  try {
    (void)readJson<PlaceRecord>(R"({"id":"a","latitude":0,"accessToken":"sekrit-123" oops})");
    FAIL();
  } catch (const std::exception& error) {
    EXPECT_EQ(std::string(error.what()).find("sekrit"), std::string::npos);
  }
}

TEST(JsonReadTest, ReadsNestedListsAndTopLevelArrays) {
  auto household =
      readJson<HouseholdRecord>(R"({"name":"Us","places":[{"id":"a","latitude":1},{"id":"b","latitude":2}]})");
  ASSERT_EQ(household.places.size(), 2u);
  EXPECT_EQ(household.places[1].id, "b");

  auto places = readJson<std::vector<PlaceRecord>>(R"([{"id":"a","latitude":1}])");
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0].radiusMeters, 150);
  EXPECT_TRUE(readJson<std::vector<PlaceRecord>>("[]").empty());

  // One bad element fails the whole answer.
  EXPECT_THROW((void)readJson<std::vector<PlaceRecord>>(R"([{"id":"a","latitude":1},{"id":"b"}])"), JsonError);
  // An object where a list is required fails as well.
  EXPECT_THROW((void)readJson<HouseholdRecord>(R"({"name":"Us","places":{"id":"a"}})"), JsonError);
}

// Reserves the final size once, then appends the piece the requested number of times; the shape
// test uses it to build multi-megabyte inputs.
std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Deep or disproportionate documents fail as unreadable before a tree is built; records of a few
// fields, however many, still read.
TEST(JsonShapeTest, DeepOrDisproportionateDocumentsFailAsUnreadable) {
  const std::size_t count = 1'000'000;
  struct Case {
    const char* name;
    std::string text;
    bool reads;
  };
  // 64 nested arrays read and 65 do not, so the depth limit is 64. A million tiny values fail
  // whatever their kind, while 100,001 records of a few fields each still read.
  const std::vector<Case> cases = {
      {"64 levels", repeated("[", 64) + repeated("]", 64), true},
      {"65 levels", repeated("[", 65) + repeated("]", 65), false},
      {"an unclosed flood of brackets", repeated("[", 4 * count), false},
      {"a million empty objects", "[" + repeated("{},", count) + "{}]", false},
      {"a million empty arrays", "[" + repeated("[],", count) + "[]]", false},
      {"a million zeros", "[" + repeated("0,", count) + "0]", false},
      {"a hundred thousand short records",
       "[" + repeated(R"({"id":"g-1","name":"Milk","quantity":"2 l","checked":false},)", 100'000) + R"({"id":"g-2"}])",
       true},
  };
  // parseJson runs with no record type, so these cases test only the parser's own limits.
  for (const Case& c : cases) {
    bool read = true;
    try {
      (void)parseJson(c.text);
    } catch (const JsonError&) {
      read = false;
    }
    EXPECT_EQ(read, c.reads) << c.name;
  }
}

TEST(JsonWriteTest, WritesCompactlyInDeclarationOrderLeavingOutDefaults) {
  PlaceRecord defaults{"z1", std::nullopt, 51.5, 150, 0, false, "", std::nullopt};
  // Only id, latitude and speed appear. The other fields equal their defaults, and speed is
  // written as null.
  EXPECT_EQ(writeJson(defaults), R"({"id":"z1","latitude":51.5,"speed":null})");

  PlaceRecord full{"z1", "Elm \"Road\"\n", -0.25, 75, 1709681400000, true, "Caf\u00e9", 2.0};
  // Quotes and the newline are escaped, é is written as raw UTF-8 rather than an escape, and 2.0
  // keeps its decimal point.
  EXPECT_EQ(writeJson(full), R"({"id":"z1","address":"Elm \"Road\"\n","latitude":-0.25,"radiusMeters":75,)"
                             R"("occurredAtMs":1709681400000,"isYou":true,"name":"Caf)"
                             "\u00e9"
                             R"(","speed":2.0})");
  // Writing then reading gives back an equal record.
  EXPECT_EQ(readJson<PlaceRecord>(writeJson(full)), full);
}

TEST(JsonWriteTest, WritesNestedRecordsAndLists) {
  HouseholdRecord household{"Us", {{"a", std::nullopt, 1, 150, 0, false, "", 0.5}}};
  // A whole-valued double such as latitude 1 is written as 1.0, and the nested place leaves out
  // its defaults just like a top-level one.
  EXPECT_EQ(writeJson(household), R"({"name":"Us","places":[{"id":"a","latitude":1.0,"speed":0.5}]})");
  // An empty name and an empty list are still written, since HouseholdRecord uses plain field for
  // both.
  EXPECT_EQ(writeJson(HouseholdRecord{"", {}}), R"({"name":"","places":[]})");
}

}  // namespace
}  // namespace pelmora
