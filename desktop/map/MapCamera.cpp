/*
 * Converts between view pixels, the unit Web-Mercator square and degrees, and chooses cameras that
 * frame a region or a set of items. The scale at a zoom comes from Mercator::worldPixels.
 * zoomedAround, forRegion and fitCamera each end in clamped, so their cameras have a zoom in
 * range, a wrapped x, and a y that keeps the northern and southern limits off screen. fitCamera
 * uses eastWestSpan to find the short way round the antimeridian before it picks zoom and centre.
 */
#include "desktop/map/MapCamera.h"

#include "desktop/map/Mercator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelmora {

double MapCamera::minZoom(QSizeF view) {
  const double side = std::max(view.width(), view.height());
  // The world is kTileSize · 2^zoom pixels wide, so log2(side / kTileSize) makes it exactly as
  // wide as the larger side. With 256-pixel tiles, a 1024-pixel side gives zoom 2.
  return side <= Mercator::kTileSize ? 0 : std::log2(side / Mercator::kTileSize);
}

MapCamera MapCamera::clamped(QSizeF view) const {
  MapCamera result;
  // A NaN would pass straight through std::clamp, so a non-finite zoom falls back to the default
  // of 2.
  const double zoomValue = std::isfinite(zoom) ? zoom : 2;
  result.zoom = std::clamp(zoomValue, minZoom(view), kMaxZoom);
  const double world = Mercator::worldPixels(result.zoom);
  // Half the view height in square units. A 600-pixel view over a 1024-pixel world gives about
  // 0.293, so y stays in [0.293, 0.707]. At 0.5 the clamp bounds would meet, so the view is
  // centred instead.
  const double halfHeight = view.height() / 2 / world;
  const double x = std::isfinite(center.x()) ? center.x() : 0.5;
  const double y = std::isfinite(center.y()) ? center.y() : 0.5;
  result.center.setX(Mercator::wrapX(x));
  result.center.setY(halfHeight >= 0.5 ? 0.5 : std::clamp(y, halfHeight, 1 - halfHeight));
  return result;
}

QPointF MapCamera::toView(QPointF world, QSizeF view) const {
  const double scale = Mercator::worldPixels(zoom);
  return {(world.x() - center.x()) * scale + view.width() / 2, (world.y() - center.y()) * scale + view.height() / 2};
}

QPointF MapCamera::toWorld(QPointF viewPoint, QSizeF view) const {
  const double scale = Mercator::worldPixels(zoom);
  return {center.x() + (viewPoint.x() - view.width() / 2) / scale,
          center.y() + (viewPoint.y() - view.height() / 2) / scale};
}

// The world point under the anchor is taken at the old zoom. The centre is then solved so that the
// same point lies under the anchor at the new scale. The final clamp may still shift it near the
// limits.
MapCamera MapCamera::zoomedAround(double steps, QPointF anchor, QSizeF view) const {
  const QPointF pinned = toWorld(anchor, view);
  MapCamera result = *this;
  result.zoom = std::clamp(zoom + steps, minZoom(view), kMaxZoom);
  const double scale = Mercator::worldPixels(result.zoom);
  result.center = {pinned.x() - (anchor.x() - view.width() / 2) / scale,
                   pinned.y() - (anchor.y() - view.height() / 2) / scale};
  return result.clamped(view);
}

GeoRegion MapCamera::region(QSizeF view) const {
  const double scale = Mercator::worldPixels(zoom);
  const double top = Mercator::unproject({center.x(), center.y() - view.height() / 2 / scale}).latitude;
  const double bottom = Mercator::unproject({center.x(), center.y() + view.height() / 2 / scale}).latitude;
  GeoRegion result;
  result.center = Mercator::unproject(center);
  result.latitudeDelta = top - bottom;
  // Longitude is linear in x, so a view a quarter of the world wide spans 90 degrees; a view wider
  // than the world is capped at 360.
  result.longitudeDelta = std::min(360.0, view.width() / scale * 360);
  return result;
}

MapCamera MapCamera::forRegion(const GeoRegion& region, QSizeF view, double currentZoom) {
  MapCamera result;
  result.center = Mercator::project(region.center);
  result.zoom = currentZoom;
  const double lat = region.center.latitude;
  const double halfLat = std::abs(region.latitudeDelta) / 2;
  const double dx = std::min(std::abs(region.longitudeDelta), 360.0) / 360;
  const double dy = Mercator::project({lat - halfLat, 0}).y() - Mercator::project({lat + halfLat, 0}).y();
  double fit = INFINITY;
  if (dx > 0 && std::isfinite(dx)) {
    fit = std::min(fit, view.width() / (dx * Mercator::kTileSize));
  }
  if (dy > 0 && std::isfinite(dy)) {
    fit = std::min(fit, view.height() / (dy * Mercator::kTileSize));
  }
  // fit is the 2^zoom at which the region just fills the view. A 512-pixel view and a 90-degree
  // region give dx 0.25, fit 8 and zoom 3. A region without extent leaves fit infinite and keeps
  // currentZoom.
  if (std::isfinite(fit) && fit > 0) {
    result.zoom = std::log2(fit);
  }
  return result.clamped(view);
}

namespace {

struct Span {
  double start = 0;
  double length = 0;
};

// The shortest arc of the circle x ∈ [0, 1) that holds every item's extent: the whole circle but
// the widest gap that no item covers. Items may overlap (a place's marker sits on its circle).
Span eastWestSpan(std::span<const FitItem> items) {
  struct Extent {
    double start;
    double end;
  };
  std::vector<Extent> extents;
  extents.reserve(items.size());
  for (const FitItem& item : items) {
    const double start = Mercator::wrapX(item.world.x() - item.radius);
    // Ends are not wrapped, so an extent that crosses x = 1 ends above 1 and the sweep still
    // treats it as one piece.
    extents.push_back({start, start + 2 * item.radius});
  }
  std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.start < b.start; });
  double reach = extents.front().end;
  double widestGap = -INFINITY;
  double start = extents.front().start;
  for (std::size_t i = 1; i < extents.size(); ++i) {
    // reach is the furthest end seen so far. A gap from it to the next start that is wider than
    // any before makes that start the span's start; overlapping extents give negative gaps.
    const double gap = extents[i].start - reach;
    if (gap > widestGap) {
      widestGap = gap;
      start = extents[i].start;
    }
    reach = std::max(reach, extents[i].end);
  }
  // The gap round the back, from the last reach to the first start. Points at 0.05 and 0.95 give a
  // gap of 0.9 in the loop but 0.1 here, so the span starts at 0.95 with length 0.1 and crosses
  // the antimeridian.
  const double wrapGap = extents.front().start + 1 - reach;
  if (wrapGap >= widestGap) {
    widestGap = wrapGap;
    start = extents.front().start;
  }
  return {start, std::clamp(1 - widestGap, 0.0, 1.0)};
}

}  // namespace

MapCamera fitCamera(std::span<const FitItem> items, QSizeF view, const QMarginsF& margins, const MapCamera& current) {
  if (items.empty()) {
    return current;
  }
  const Span x = eastWestSpan(items);
  double north = INFINITY;
  double south = -INFINITY;
  for (const FitItem& item : items) {
    north = std::min(north, item.world.y() - item.radius);
    south = std::max(south, item.world.y() + item.radius);
  }
  const double dy = south - north;
  // At least one pixel, so margins larger than the view cannot give a zero or negative area.
  const double width = std::max(1.0, view.width() - margins.left() - margins.right());
  const double height = std::max(1.0, view.height() - margins.top() - margins.bottom());
  double fit = INFINITY;
  if (x.length > 0) {
    fit = std::min(fit, width / (x.length * Mercator::kTileSize));
  }
  if (dy > 0) {
    fit = std::min(fit, height / (dy * Mercator::kTileSize));
  }
  MapCamera result;
  result.zoom = std::isfinite(fit) ? std::min(std::log2(fit), MapCamera::kMaxFitZoom) : MapCamera::kMaxFitZoom;
  result.zoom = std::max(result.zoom, MapCamera::minZoom(view));
  // The middle of the content goes to the middle of the area inside the margins.
  const double scale = Mercator::worldPixels(result.zoom);
  // Shifts the centre by half the margin difference, converted from pixels to square units. With a
  // left margin of 40 and no right margin, the content's middle lands 20 pixels right of the
  // view's middle, which is the middle of the inner area.
  const QPointF shift((margins.left() - margins.right()) / 2, (margins.top() - margins.bottom()) / 2);
  result.center = QPointF(x.start + x.length / 2, (north + south) / 2) - shift / scale;
  return result.clamped(view);
}

}  // namespace pelmora
