/*
 * Computes the flat-earth distance declared in the header.
 */
#include "services/location/GeoDistance.h"

#include <cmath>
#include <numbers>

namespace pelmora {

double flatDistanceMeters(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude) {
  double dy = (toLatitude - fromLatitude) * kMetersPerDegree;
  // At latitude 60 the cosine is 0.5, so 0.001 degrees of longitude gives about 55.66 m.
  double dx = (toLongitude - fromLongitude) * kMetersPerDegree * std::cos(fromLatitude * std::numbers::pi / 180.0);
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace pelmora
