/*
 * Checks the location value types and their JSON forms. DeviceLocation must print numbers as plain
 * decimals, and the records compare field by field. Reading member, place and event lists fails as
 * a whole on any bad element. Absent keys take fixed defaults when DTOs become records, "exit"
 * alone means leaving, and writing leaves out only fields at their default.
 */
#include "platform/json/JsonText.h"
#include "services/location/DeviceLocation.h"
#include "services/location/Household.h"
#include "services/location/LocationAlert.h"
#include "services/location/LocationDtos.h"
#include "services/location/Place.h"

#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

TEST(LocationRecords, NumbersPrintAsPlainDecimalsWithTheShortestDigits) {
  // Numbers never use exponent form. 1e21 prints all 22 digits, and 5e-324, the smallest positive
  // double, prints 323 zeros before its 5. Whole numbers print with no ".0".
  const std::vector<std::pair<double, std::string>> cases = {
      {-0.0001, "-0.0001"},
      {1e-7, "0.0000001"},
      {51.5, "51.5"},
      {0.1, "0.1"},
      {1e21, "1000000000000000000000"},
      {-180, "-180"},
      {5e-324, "0." + std::string(323, '0') + "5"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(DeviceLocation(value, 0, 0, 0).toString(),
              "DeviceLocation(latitude=" + text + ", longitude=0, speedMetersPerSecond=0, timestampMillis=0)")
        << text;
  }
}

TEST(LocationRecords, EqualityIsFieldWise) {
  LocationAlert alert("e1", "Ann left Gym", "", std::nullopt);
  EXPECT_EQ(alert, LocationAlert("e1", "Ann left Gym", "", std::nullopt));
  // A missing time and a time of 0 are different values.
  EXPECT_NE(alert, LocationAlert("e1", "Ann left Gym", "", 0));
  // A present address and a missing one make places differ.
  EXPECT_NE(Place("p1", "Gym", "1 High St", 1, 2, 80), Place("p1", "Gym", std::nullopt, 1, 2, 80));
}

// The wrappers throw the parsed value away, so one function-pointer type can pick which DTO list a
// case reads.
void readMembers(const char* json) { (void)readJson<std::vector<MemberLocationDto>>(json); }
void readPlaces(const char* json) { (void)readJson<std::vector<PlaceDto>>(json); }
void readEvents(const char* json) { (void)readJson<std::vector<GeofenceEventDto>>(json); }

struct ReadCase {
  const char* name;
  void (*read)(const char*);
  const char* json;
  bool readable;
};
// Prints the case name, so gtest names failures by case and not by raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class LocationDtoReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LocationDtoReading, OneBadElementFailsTheWholeAnswer) {
  const ReadCase& c = GetParam();
  if (c.readable) {
    EXPECT_NO_THROW(c.read(c.json));
  } else {
    EXPECT_THROW(c.read(c.json), JsonError);
  }
}

// Unknown keys such as "extra" are allowed. A single bad second member fails the whole list, and a
// null name is rejected rather than defaulted. Radius must fit a signed 32-bit int, so 2147483647
// passes and 2147483648 fails, and fractions and null are rejected. occurredAtMs must be a whole
// number that fits a signed 64-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationDtoReading,
    ::testing::Values(
        ReadCase{"memberMinimal", readMembers, R"([{"userId":"u1","latitude":1,"longitude":2,"extra":[1]}])", true},
        ReadCase{"memberWithoutLatitude", readMembers,
                 R"([{"userId":"u1","latitude":1,"longitude":2},{"userId":"u2","longitude":2}])", false},
        ReadCase{"memberNullName", readMembers, R"([{"userId":"u1","name":null,"latitude":1,"longitude":2}])", false},
        ReadCase{"memberLatitudeAsText", readMembers, R"([{"userId":"u1","latitude":"1","longitude":2}])", false},
        ReadCase{"placeRadiusFits", readPlaces,
                 R"([{"id":"p","name":"n","latitude":1,"longitude":2,"radiusMeters":2147483647}])", true},
        ReadCase{"placeRadiusTooLarge", readPlaces,
                 R"([{"id":"p","name":"n","latitude":1,"longitude":2,"radiusMeters":2147483648}])", false},
        ReadCase{"placeRadiusFraction", readPlaces,
                 R"([{"id":"p","name":"n","latitude":1,"longitude":2,"radiusMeters":150.5}])", false},
        ReadCase{"placeRadiusNull", readPlaces,
                 R"([{"id":"p","name":"n","latitude":1,"longitude":2,"radiusMeters":null}])", false},
        ReadCase{"eventTimeFraction", readEvents, R"([{"id":"e","occurredAtMs":1.5}])", false},
        ReadCase{"eventTimeTooLarge", readEvents, R"([{"id":"e","occurredAtMs":9223372036854775808}])", false},
        ReadCase{"eventsNotAnArray", readEvents, R"({"id":"e"})", false}),
    testing::CaseName());

TEST(LocationDtos, AbsentKeysTakeTheirDefaults) {
  // A member with no name or initial reads as "" and "?", and the trailing flag defaults to false.
  auto member = readJson<MemberLocationDto>(R"({"userId":"u1","latitude":1,"longitude":2})");
  EXPECT_EQ(member, MemberLocationDto("u1", "", "?", 1, 2, "", false));
  EXPECT_EQ(member.toMember(), HouseholdMember("u1", "", "?", 1, 2, ""));

  auto place = readJson<PlaceDto>(R"({"id":"p1","name":"Gym","address":null,"latitude":1,"longitude":2})");
  // A null address becomes nullopt, and a missing radius becomes 150.
  EXPECT_EQ(place.toPlace(), Place("p1", "Gym", std::nullopt, 1, 2, 150));

  auto bare = readJson<GeofenceEventDto>(R"({"id":"e1"})");
  // An event with no names or type becomes an arrival between two empty names, at time 0.
  EXPECT_EQ(bare.toAlert(), LocationAlert("e1", " arrived at ", "", 0));
}

TEST(LocationDtos, OnlyExactlyExitIsADeparture) {
  struct Case {
    const char* type;
    const char* text;
  };
  // The match is case-sensitive: "EXIT", "enter" and "dwell" all read as arrivals.
  for (const Case& c : {Case{"exit", "Ann left Gym"}, Case{"EXIT", "Ann arrived at Gym"},
                        Case{"enter", "Ann arrived at Gym"}, Case{"dwell", "Ann arrived at Gym"}}) {
    GeofenceEventDto event("e1", "u1", "Ann", "p1", "Gym", c.type, 1700000000000);
    EXPECT_EQ(event.toAlert(), LocationAlert("e1", c.text, "", 1700000000000)) << c.type;
  }
}

TEST(LocationDtos, WritingLeavesOutDefaultsOnly) {
  // A missing speed is left out, but a speed of 0.0 is written. Doubles are written with ".0",
  // unlike toString.
  EXPECT_EQ(writeJson(UpsertLocationBody::from(DeviceLocation(1.5, 2.5, std::nullopt, 1000))),
            R"({"latitude":1.5,"longitude":2.5,"timestampMs":1000})");
  EXPECT_EQ(writeJson(UpsertLocationBody::from(DeviceLocation(1.5, 2.5, 0.0, 1000))),
            R"({"latitude":1.5,"longitude":2.5,"speedMps":0.0,"timestampMs":1000})");
  // A missing address is left out. CreatePlaceBody writes radiusMeters even at 150.
  EXPECT_EQ(writeJson(CreatePlaceBody("Gym", std::nullopt, 1, 2, 150)),
            R"({"name":"Gym","latitude":1.0,"longitude":2.0,"radiusMeters":150})");
  EXPECT_EQ(writeJson(CreatePlaceBody("Gym", "1 High St", 1, 2, 80)),
            R"({"name":"Gym","address":"1 High St","latitude":1.0,"longitude":2.0,"radiusMeters":80})");
  // PlaceDto leaves out radiusMeters when it is 150 and also leaves out a missing address.
  EXPECT_EQ(writeJson(PlaceDto("p1", "Gym", std::nullopt, 1, 2, 150)),
            R"({"id":"p1","name":"Gym","latitude":1.0,"longitude":2.0})");
}

}  // namespace
}  // namespace pelmora
