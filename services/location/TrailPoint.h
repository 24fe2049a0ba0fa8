#pragma once

#include "services/values/Record.h"

#include <cstddef>
#include <functional>
#include <string>

namespace pelmora {

// One point of a member's location history.
struct TrailPoint {
  TrailPoint() = default;
  TrailPoint(double latitude, double longitude) : latitude(latitude), longitude(longitude) {}

  double latitude = 0;
  double longitude = 0;

  PELMORA_RECORD(TrailPoint, latitude, longitude)
};

}  // namespace pelmora
