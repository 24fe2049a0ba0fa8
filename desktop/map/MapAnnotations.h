#pragma once

#include "desktop/map/GeoCoordinate.h"

#include <QColor>
#include <QString>

namespace pelmora {

// A balloon marker whose tip stands on the coordinate. It shows a kit symbol when `glyphSymbol`
// names one, else `glyphText` (all of it, made smaller to fit when it is long); the balloon is
// filled with `tint`. Title and subtitle are what the pointer's tool tip and a screen reader say.
// Markers of a higher `layer` are drawn above those of a lower one; within a layer, later above
// earlier.
struct MapMarker final {
  GeoCoordinate coordinate;
  QString glyphText;
  QString glyphSymbol;
  QColor tint;
  QString title;
  QString subtitle;
  int layer = 0;
};

// A circle of true ground radius around a centre, filled and outlined.
struct MapCircle final {
  GeoCoordinate center;
  double radiusMeters = 0;
  QColor fill;
  QColor stroke;
  qreal lineWidth = 1.5;
};

// Radii beyond this are not circles a household draws: a quarter of the earth's circumference.
inline constexpr double kMaxCircleRadiusMeters = 10'000'000;

}  // namespace pelmora
