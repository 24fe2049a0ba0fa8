#pragma once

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

  bool operator==(const TrailPoint&) const = default;
  std::string toString() const;
};

}  // namespace pelmora

template <>
struct std::hash<pelmora::TrailPoint> {
  std::size_t operator()(const pelmora::TrailPoint& point) const;
};
