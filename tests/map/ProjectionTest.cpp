/*
 * Checks the Web Mercator projection between coordinates and a unit world square, and the camera
 * maths built on it. Round-trip cases and direct checks cover the antimeridian wrap, pole clamping
 * and ground scale. The fitting cases project markers and circles into world units and run
 * fitCamera. They then place every item on screen again with the returned camera, to confirm it
 * lies within the margins and, unless at street level, touches them across or down. The last
 * MapCamera tests cover regions, clamping and zooming about an anchor.
 */
#include "desktop/map/MapCamera.h"
#include "desktop/map/Mercator.h"
#include "tests/support/NamedCase.h"

#include <QRectF>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace pelmora::testing {
namespace {

// One parameter set: a coordinate and where it should land in the world square, where x grows
// eastward from −180° and y grows southward from the northern limit.
struct RoundTripCase {
  const char* name;
  GeoCoordinate coordinate;
  QPointF world;
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class MercatorRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(MercatorRoundTrip, ProjectsToTheSquareAndBack) {
  const RoundTripCase& c = GetParam();
  const QPointF world = Mercator::project(c.coordinate);
  EXPECT_NEAR(world.x(), c.world.x(), 1e-9);
  EXPECT_NEAR(world.y(), c.world.y(), 1e-9);
  const GeoCoordinate back = Mercator::unproject(world);
  EXPECT_NEAR(back.latitude, c.coordinate.latitude, 1e-9);
  EXPECT_NEAR(back.longitude, c.coordinate.longitude, 1e-9);
}

// Expected x is (longitude + 180) / 360: Paris at 2.3522° gives 182.3522 / 360 ≈ 0.5065339, and
// ±20° at the limits give 200 / 360 and 160 / 360.
INSTANTIATE_TEST_SUITE_P(
    Points, MercatorRoundTrip,
    ::testing::Values(RoundTripCase{"origin", {0, 0}, {0.5, 0.5}},
                      RoundTripCase{"paris", {48.8566, 2.3522}, {0.506533888888889, 0.3440284030675782}},
                      RoundTripCase{"sydney", {-33.8688, 151.2093}, {0.9200258333333333, 0.6000922514587762}},
                      RoundTripCase{"western_edge", {10, -180}, {0, 0.47208011206491635}},
                      RoundTripCase{"northern_limit", {Mercator::kMaxLatitude, 20}, {0.5555555555555556, 0}},
                      RoundTripCase{"southern_limit", {-Mercator::kMaxLatitude, -20}, {0.4444444444444444, 1}}),
    CaseName{});

TEST(Mercator, TheAntimeridianIsOneLine) {
  // +180 and −180 are the same meridian: both land on x = 0, and read back as −180.
  EXPECT_DOUBLE_EQ(Mercator::project({0, 180}).x(), 0);
  EXPECT_DOUBLE_EQ(Mercator::project({0, -180}).x(), 0);
  EXPECT_DOUBLE_EQ(Mercator::unproject({1.0, 0.5}).longitude, -180);
  // The short way from 179° E to 179° W goes east across it, two degrees long.
  const double from = Mercator::project({0, 179}).x();
  const double to = Mercator::project({0, -179}).x();
  // shortestDx takes the signed short way, so 179° E to 179° W is +2/360 rather than the long way
  // of −358/360, and the reverse is −2/360.
  EXPECT_NEAR(Mercator::shortestDx(from, to), 2.0 / 360, 1e-12);
  EXPECT_NEAR(Mercator::shortestDx(to, from), -2.0 / 360, 1e-12);
  // Points past the edge of the square wrap.
  EXPECT_NEAR(Mercator::unproject({1.25, 0.5}).longitude, -90, 1e-9);
  EXPECT_NEAR(Mercator::unproject({-0.25, 0.5}).longitude, 90, 1e-9);
}

// Latitudes past kMaxLatitude are clamped rather than sent to infinity: ±90° land on y = 0 and y =
// 1, any y outside [0, 1] reads back as the limit, and the scale at the pole stays finite and
// positive.
TEST(Mercator, ThePolesAreClampedToTheLimit) {
  EXPECT_NEAR(Mercator::project({90, 0}).y(), 0, 1e-12);
  EXPECT_NEAR(Mercator::project({-90, 0}).y(), 1, 1e-12);
  EXPECT_NEAR(Mercator::unproject({0.5, -3}).latitude, Mercator::kMaxLatitude, 1e-9);
  EXPECT_NEAR(Mercator::unproject({0.5, 7}).latitude, -Mercator::kMaxLatitude, 1e-9);
  EXPECT_TRUE(std::isfinite(Mercator::metersPerUnit(90)));
  EXPECT_GT(Mercator::metersPerUnit(90), 0);
}

TEST(Mercator, GroundScaleShrinksWithTheCosineOfLatitude) {
  // The equator at zoom 0: the earth's circumference over 256 pixels.
  EXPECT_NEAR(Mercator::metersPerPixel(0, 0), 156543.03392804097, 1e-6);
  // cos 60° = 0.5 halves the equatorial figure, and zoom 10 divides it by 2^10 = 1024.
  EXPECT_NEAR(Mercator::metersPerPixel(60, 10), 156543.03392804097 / 1024 / 2, 1e-6);
}

TEST(GeoCoordinate, ValidOnlyWhenFiniteAndOnTheGlobe) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(isValidCoordinate({90, -180}));
  EXPECT_TRUE(isValidCoordinate({-90, 180}));
  // Values just past each bound, and non-finite values in either field, are rejected; the bounds
  // themselves, checked above, are accepted.
  for (GeoCoordinate bad : {GeoCoordinate{90.0001, 0}, GeoCoordinate{0, -180.0001}, GeoCoordinate{nan, 0},
                            GeoCoordinate{0, inf}, GeoCoordinate{-inf, 0}}) {
    EXPECT_FALSE(isValidCoordinate(bad)) << bad.latitude << ", " << bad.longitude;
  }
}

// --- fitting ------------------------------------------------------------------------------------

const QSizeF kView(960, 760);
// QMarginsF takes left, top, right, bottom, so the usable area is 880 × 640, starting at (40, 80).
const QMarginsF kMargins(40, 80, 40, 40);

struct Spot {
  GeoCoordinate at;
  double radiusMeters = 0;  // 0 for a marker
};

struct FitCase {
  const char* name;
  std::vector<Spot> spots;
  bool streetLevel;  // framed at the deepest fit zoom rather than tightly
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitAll : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitAll, ShowsEveryItemInsideTheMargins) {
  const FitCase& c = GetParam();
  std::vector<FitItem> items;
  for (const Spot& spot : c.spots) {
    // A circle's radius goes from metres to world units with the scale at its own latitude, so the
    // same 500 m is larger in world units further north.
    items.push_back({Mercator::project(spot.at), spot.radiusMeters / Mercator::metersPerUnit(spot.at.latitude)});
  }
  const MapCamera camera = fitCamera(items, kView, kMargins, MapCamera{});
  // The usable area, widened by half a pixel on each side to tolerate rounding.
  const QRectF inside = QRectF(QPointF(0, 0), kView).marginsRemoved(kMargins).adjusted(-0.5, -0.5, 0.5, 0.5);
  const double scale = Mercator::worldPixels(camera.zoom);
  double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
  for (const FitItem& item : items) {
    // shortestDx measures from the centre the short way round, so items across the antimeridian
    // land beside the centre rather than a world away.
    const double x = Mercator::shortestDx(camera.center.x(), item.world.x()) * scale + kView.width() / 2;
    const double y = (item.world.y() - camera.center.y()) * scale + kView.height() / 2;
    const double r = item.radius * scale;
    left = std::min(left, x - r);
    right = std::max(right, x + r);
    top = std::min(top, y - r);
    bottom = std::max(bottom, y + r);
  }
  EXPECT_GE(left, inside.left());
  EXPECT_LE(right, inside.right());
  EXPECT_GE(top, inside.top());
  EXPECT_LE(bottom, inside.bottom());
  // A single point, or points a metre apart, can't fill the margins, so the camera is expected to
  // stop at the fit-zoom ceiling instead.
  if (c.streetLevel) {
    EXPECT_DOUBLE_EQ(camera.zoom, MapCamera::kMaxFitZoom);
  } else {
    // Tight: the content touches the margins across or down.
    const bool fillsWidth = std::abs((right - left) - inside.width()) < 2;
    // Coming within 2 pixels of the usable width or height counts as touching.
    const bool fillsHeight = std::abs((bottom - top) - inside.height()) < 2;
    EXPECT_TRUE(fillsWidth || fillsHeight) << right - left << " x " << bottom - top;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, FitAll,
    ::testing::Values(
        FitCase{"single_point", {{{48.8566, 2.3522}}}, true},
        FitCase{"points_a_metre_apart", {{{48.8566, 2.3522}}, {{48.85661, 2.35221}}}, true},
        FitCase{"one_circle_of_five_kilometres", {{{40.7128, -74.006}, 5000}}, false},
        FitCase{"places_with_markers_on_their_circles",
                {{{48.8566, 2.3522}},
                 {{48.8566, 2.3522}, 500},
                 {{48.8738, 2.295}},
                 {{48.8738, 2.295}, 250},
                 {{48.8462, 2.3372}},
                 {{48.8606, 2.3376}}},
                false},
        FitCase{"europe", {{{48.8566, 2.3522}}, {{52.52, 13.405}}, {{41.9028, 12.4964}}, {{59.3293, 18.0686}}}, false},
        FitCase{
            "across_the_antimeridian", {{{-18.1248, 178.4501}}, {{-13.8333, -171.7667}}, {{-21.1394, -175.2}}}, false},
        FitCase{"circle_across_the_antimeridian", {{{-16.5, 179.99}, 20000}, {{-17, 178.5}}}, false},
        FitCase{"far_north", {{{78.2232, 15.6267}}, {{69.6492, 18.9553}}}, false}),
    CaseName{});

// Two points about 10° apart across the antimeridian: a centre beyond ±170° and a zoom above 4
// show that the camera took the short way.
TEST(FitAll, AcrossTheAntimeridianCentresOnIt) {
  const std::vector<FitItem> items{{Mercator::project({-18.1, 178.4}), 0}, {Mercator::project({-13.8, -171.8}), 0}};
  const MapCamera camera = fitCamera(items, kView, kMargins, MapCamera{});
  const double lon = Mercator::unproject(camera.center).longitude;
  EXPECT_GT(std::abs(lon), 170) << lon;
  EXPECT_GT(camera.zoom, 4);  // not the whole world the long way round
}

// With no items, fitCamera hands back the camera it was given, unchanged.
TEST(FitAll, NothingToShowKeepsTheCamera) {
  const MapCamera current{{0.3, 0.4}, 7};
  const MapCamera camera = fitCamera({}, kView, kMargins, current);
  EXPECT_EQ(camera.center, current.center);
  EXPECT_EQ(camera.zoom, current.zoom);
}

TEST(MapCamera, ARegionIsShownWhole) {
  // A 0.05° square; forRegion must keep the requested centre and show at least each requested
  // span.
  const GeoRegion wanted{{40.7128, -74.006}, 0.05, 0.05};
  const MapCamera camera = MapCamera::forRegion(wanted, kView, 3);
  const GeoRegion shown = camera.region(kView);
  EXPECT_NEAR(shown.center.latitude, wanted.center.latitude, 1e-9);
  EXPECT_NEAR(shown.center.longitude, wanted.center.longitude, 1e-9);
  EXPECT_GE(shown.latitudeDelta, wanted.latitudeDelta - 1e-9);
  EXPECT_GE(shown.longitudeDelta, wanted.longitudeDelta - 1e-9);
  // The view is wider than tall, so the latitude span is the one that fits exactly.
  EXPECT_NEAR(shown.latitudeDelta, wanted.latitudeDelta, 1e-6);
}

TEST(MapCamera, ClampingKeepsTheViewOnTheWorld) {
  // A zoom of 40, beyond the maximum, and a centre outside the square on both axes.
  const MapCamera wild{{1.75, -0.2}, 40};
  const MapCamera camera = wild.clamped(kView);
  EXPECT_DOUBLE_EQ(camera.zoom, MapCamera::kMaxZoom);
  // x wraps, so 1.75 becomes 0.75; y is not wrapped but pushed until the view's top edge meets the
  // northern limit.
  EXPECT_NEAR(camera.center.x(), 0.75, 1e-12);
  EXPECT_NEAR(camera.toWorld({0, 0}, kView).y(), 0, 1e-12);  // the top edge sits on the northern limit
  // At zoom −3 the world would be smaller than the view, so clamping raises the zoom until the
  // world is as wide as the 960-pixel view.
  const MapCamera out = MapCamera{{0.5, 0.5}, -3}.clamped(kView);
  EXPECT_NEAR(Mercator::worldPixels(out.zoom), kView.width(), 1e-6);  // the world still covers the view
}

TEST(MapCamera, ZoomingKeepsThePointUnderTheAnchor) {
  const MapCamera start{{0.52, 0.34}, 10};
  const QPointF anchor(700, 120);
  const QPointF before = start.toWorld(anchor, kView);
  // Zooming in by 1.5 levels about a screen point moves the centre so that the world point under
  // that pixel stays where it was.
  const MapCamera zoomed = start.zoomedAround(1.5, anchor, kView);
  EXPECT_DOUBLE_EQ(zoomed.zoom, 11.5);
  const QPointF after = zoomed.toWorld(anchor, kView);
  EXPECT_NEAR(after.x(), before.x(), 1e-12);
  EXPECT_NEAR(after.y(), before.y(), 1e-12);
}

}  // namespace
}  // namespace pelmora::testing
