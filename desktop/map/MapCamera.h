#pragma once

#include "desktop/map/GeoCoordinate.h"

#include <QMarginsF>
#include <QPointF>
#include <QSizeF>

#include <span>

namespace pelmora {

// What a map shows: the point of the unit Web-Mercator square at the middle of the view and a
// fractional zoom (the world is 256 · 2^zoom pixels wide). Pure arithmetic, so the framing rules
// can be checked without a widget.
struct MapCamera final {
  QPointF center{0.5, 0.5};
  double zoom = 2;

  // The deepest zoom a user can reach, and the deepest a fit goes: a single point, or points a
  // few metres apart, are framed at street level rather than at the tile server's limit.
  static constexpr double kMaxZoom = 19;
  static constexpr double kMaxFitZoom = 16;

  // The shallowest zoom at which the world still covers a view of this size.
  static double minZoom(QSizeF view);

  // The same camera made valid for the view: zoom within [minZoom, kMaxZoom], x wrapped round
  // the antimeridian, y kept so the view never shows beyond the northern or southern limit.
  MapCamera clamped(QSizeF view) const;

  // View pixels ↔ points of the unit square (x not wrapped).
  QPointF toView(QPointF world, QSizeF view) const;
  QPointF toWorld(QPointF viewPoint, QSizeF view) const;

  // The same camera zoomed by `steps` (powers of two) with the world point under `anchor` kept
  // under it.
  MapCamera zoomedAround(double steps, QPointF anchor, QSizeF view) const;

  // What the view shows, as a region in degrees.
  GeoRegion region(QSizeF view) const;

  // The camera that shows the whole region in the view, centred on its centre; a region without
  // extent keeps the zoom.
  static MapCamera forRegion(const GeoRegion& region, QSizeF view, double currentZoom);
};

// Something a fit must show: a point of the unit square and a radius around it in the square's
// units (zero for a marker's point).
struct FitItem final {
  QPointF world;
  double radius = 0;
};

// The camera that shows every item inside the view less the margins, taking the short way round
// the antimeridian. A single point (or items closer than street level) is framed at kMaxFitZoom.
// Empty input gives `current` unchanged.
MapCamera fitCamera(std::span<const FitItem> items, QSizeF view, const QMarginsF& margins, const MapCamera& current);

}  // namespace pelmora
