/*
 * Tells whether a coordinate is finite and lies within ±90 degrees of latitude and ±180 degrees of
 * longitude.
 */
#include "desktop/map/GeoCoordinate.h"

#include <cmath>

namespace pelmora {

bool isValidCoordinate(const GeoCoordinate& coordinate) {
  return std::isfinite(coordinate.latitude) && std::isfinite(coordinate.longitude) &&
         std::abs(coordinate.latitude) <= 90 && std::abs(coordinate.longitude) <= 180;
}

}  // namespace pelmora
