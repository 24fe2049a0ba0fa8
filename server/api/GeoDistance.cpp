/*
 * Computes the great-circle distance between two positions in degrees with the haversine formula,
 * on a sphere of the Earth's mean radius.
 */
#include "server/api/GeoDistance.h"

#include <algorithm>
#include <cmath>

namespace pelmora::server {

namespace {

constexpr double kEarthRadiusMeters = 6371000.0;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

double distanceMeters(double lat1, double lon1, double lat2, double lon2) {
  auto radians = [](double degrees) { return degrees * kPi / 180.0; };
  double dLat = radians(lat2 - lat1);
  double dLon = radians(lon2 - lon1);
  double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
             std::cos(radians(lat1)) * std::cos(radians(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // The clamp keeps asin's argument at most 1, since rounding can push sqrt(a) just past 1 for
  // nearly opposite points.
  return 2 * kEarthRadiusMeters * std::asin(std::min(1.0, std::sqrt(a)));
}

}  // namespace pelmora::server
