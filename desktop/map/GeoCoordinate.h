#pragma once

namespace pelmora {

// A position on the earth in degrees: latitude north positive, longitude east positive.
struct GeoCoordinate final {
  double latitude = 0;
  double longitude = 0;

  friend bool operator==(const GeoCoordinate&, const GeoCoordinate&) = default;
};

// A rectangle of the map: its centre and its height and width in degrees.
struct GeoRegion final {
  GeoCoordinate center;
  double latitudeDelta = 0;
  double longitudeDelta = 0;
};

// Finite and within ±90 latitude and ±180 longitude. Positions from a service or a search pass this
// before they reach the map; the map drops anything that fails it.
bool isValidCoordinate(const GeoCoordinate& coordinate);

}  // namespace pelmora
