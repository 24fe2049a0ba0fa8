#pragma once

#include "desktop/map/GeoCoordinate.h"

#include <QPointF>

namespace pelmora::Mercator {

// The spherical Web-Mercator projection onto the unit square: x grows east from the antimeridian
// (0 at −180°, 1 at +180°), y grows south from the top edge (0 at the northern limit, 1 at the
// southern). Latitudes beyond ±maxLatitude are clamped there: the poles themselves lie at infinity.
inline constexpr double kMaxLatitude = 85.05112877980659;
inline constexpr double kEarthRadius = 6378137.0;
// The tile side in pixels at zoom 0: the whole world is one tile of this size.
inline constexpr double kTileSize = 256.0;

QPointF project(const GeoCoordinate& coordinate);
// The inverse; x is wrapped into [0, 1) first and y clamped to [0, 1].
GeoCoordinate unproject(QPointF world);

// x wrapped into [0, 1).
double wrapX(double x);
// The signed east-west step from `from` to `to` the short way round, in (−0.5, 0.5].
double shortestDx(double from, double to);

// The width of the world in pixels at a (fractional) zoom.
double worldPixels(double zoom);
// Ground metres one unit of the square spans east-west at a latitude.
double metersPerUnit(double latitude);
// Ground metres per pixel at a latitude and zoom.
double metersPerPixel(double latitude, double zoom);

}  // namespace pelmora::Mercator
