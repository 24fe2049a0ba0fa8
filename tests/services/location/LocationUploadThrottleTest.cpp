/*
 * Checks that the throttle admits the first fix and afterwards only a fix that lies at least 25
 * metres from the last admitted fix or is stamped at least 12000 after it. Each case feeds its
 * fixes in order into one fresh throttle and compares the sequence of admit answers with the
 * expected one, so later answers depend on which earlier fixes were admitted. Cases also cover
 * latitude scaling, stamps that go backwards, NaN coordinates and stamps at both ends of the int64
 * range.
 */
#include "services/location/LocationUploadThrottle.h"

#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// A NaN latitude gives a NaN distance, and the case using it expects only the stamp gap to decide.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Degrees of latitude that the flat-earth formula turns into these many metres, from latitude 0.
constexpr double north(double meters) { return meters / 111320.0; }

// `uploaded` holds one expected answer for each entry of `fixes`, in the same order.
struct ThrottleCase {
  const char* name;
  std::vector<DeviceLocation> fixes;
  std::vector<bool> uploaded;
};
// Lets gtest report a failing case by its name instead of dumping the struct.
void PrintTo(const ThrottleCase& c, std::ostream* os) { *os << c.name; }

class LocationUploadThrottleTest : public ::testing::TestWithParam<ThrottleCase> {};

TEST_P(LocationUploadThrottleTest, AdmitsFixesByDistanceOrAgeFromTheLastUpload) {
  const ThrottleCase& c = GetParam();
  LocationUploadThrottle throttle;
  std::vector<bool> uploaded;
  // The throttle lives for the whole case, so each fix is judged against the last admitted one.
  for (const DeviceLocation& fix : c.fixes) uploaded.push_back(throttle.admit(fix));
  EXPECT_EQ(uploaded, c.uploaded);
}

// In rejectedFixesDoNotMoveTheReference the fix at 26 m is admitted because it is measured from 0,
// not from the refused fix at 20 m, which is only 6 m away; in measuredFromTheLastUploadOnly 20000
// is 8000 after the upload at 12000 and refused, while 24000 is 12000 after it and admitted.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationUploadThrottleTest,
    ::testing::Values(
        ThrottleCase{"firstFix", {DeviceLocation(0, 0, std::nullopt, 0)}, {true}},
        ThrottleCase{
            "nearAndYoung", {DeviceLocation(0, 0, {}, 0), DeviceLocation(north(24.9), 0, {}, 11999)}, {true, false}},
        ThrottleCase{
            "twentyFiveMeters", {DeviceLocation(0, 0, {}, 0), DeviceLocation(north(25), 0, {}, 1)}, {true, true}},
        ThrottleCase{
            "twelveSeconds", {DeviceLocation(0, 0, {}, 0), DeviceLocation(north(24.9), 0, {}, 12000)}, {true, true}},
        // At latitude 60 a degree of longitude is half as long: 0.0003 degrees is about 16.7 metres.
        ThrottleCase{"longitudeShrinksWithLatitude",
                     {DeviceLocation(60, 0, {}, 0), DeviceLocation(60, 0.0003, {}, 11999)},
                     {true, false}},
        ThrottleCase{"stampedBeforeTheLastUpload",
                     {DeviceLocation(0, 0, {}, 50000), DeviceLocation(0, 0, {}, 100)},
                     {true, false}},
        ThrottleCase{"measuredFromTheLastUploadOnly",
                     {DeviceLocation(0, 0, {}, 0), DeviceLocation(0, 0, {}, 12000), DeviceLocation(0, 0, {}, 20000),
                      DeviceLocation(0, 0, {}, 24000)},
                     {true, true, false, true}},
        ThrottleCase{
            "rejectedFixesDoNotMoveTheReference",
            {DeviceLocation(0, 0, {}, 0), DeviceLocation(north(20), 0, {}, 1), DeviceLocation(north(26), 0, {}, 2)},
            {true, false, true}},
        ThrottleCase{
            "nanDistanceFallsToTheAgeTest",
            {DeviceLocation(0, 0, {}, 0), DeviceLocation(kNaN, 0, {}, 11999), DeviceLocation(kNaN, 0, {}, 12000)},
            {true, false, true}},
        ThrottleCase{"stampsFarApartDoNotOverflow",
                     {DeviceLocation(0, 0, {}, std::numeric_limits<std::int64_t>::min()),
                      DeviceLocation(0, 0, {}, std::numeric_limits<std::int64_t>::max())},
                     {true, true}}),
    testing::CaseName());

}  // namespace
}  // namespace pelmora
