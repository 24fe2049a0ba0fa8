/*
 * Web-Mercator conversions between latitude and longitude and a unit world square, where x grows
 * eastward from −180° and wraps, and y grows southward from the top. Latitudes are clamped to
 * kMaxLatitude, so y stays in 0 to 1. It also gives helpers for wrapping and for metres and pixels
 * per world unit.
 */
#include "desktop/map/Mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelmora::Mercator {

QPointF project(const GeoCoordinate& coordinate) {
  const double lat = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
  const double x = wrapX((coordinate.longitude + 180) / 360);
  const double y = (1 - std::asinh(std::tan(lat)) / std::numbers::pi) / 2;
  return {x, std::clamp(y, 0.0, 1.0)};
}

GeoCoordinate unproject(QPointF world) {
  const double x = wrapX(world.x());
  const double y = std::clamp(world.y(), 0.0, 1.0);
  const double lat = std::atan(std::sinh(std::numbers::pi * (1 - 2 * y))) * 180 / std::numbers::pi;
  return {lat, x * 360 - 180};
}

double wrapX(double x) {
  const double wrapped = x - std::floor(x);
  // floor of a value a hair below an integer can give exactly 1.
  return wrapped >= 1 ? 0 : wrapped;
}

double shortestDx(double from, double to) {
  double dx = wrapX(to) - wrapX(from);
  // The result lies in (−0.5, 0.5]: from 0.9 to 0.1 gives 0.2, not −0.8.
  if (dx > 0.5) {
    dx -= 1;
  } else if (dx <= -0.5) {
    dx += 1;
  }
  return dx;
}

double worldPixels(double zoom) { return kTileSize * std::exp2(zoom); }

double metersPerUnit(double latitude) {
  const double lat = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
  return 2 * std::numbers::pi * kEarthRadius * std::cos(lat);
}

double metersPerPixel(double latitude, double zoom) { return metersPerUnit(latitude) / worldPixels(zoom); }

}  // namespace pelmora::Mercator
