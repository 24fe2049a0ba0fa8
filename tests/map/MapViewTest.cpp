/*
 * Tests MapView by placing markers and circles, settling the widget at 960 x 760, and checking
 * what it draws and reports. Positions go through pointFor and coordinateAt. The checks compare
 * projected points against pixels of a grabbed image, or compare the coordinate under the pointer
 * before and after input sent straight to the widget. Fits, zoom levels and pans are checked
 * against the Mercator helpers and the view's own constants, and snapshots are written out for
 * inspection.
 */
#include "desktop/kit/Tamsel.h"
#include "desktop/map/MapMarkerSprite.h"
#include "desktop/map/MapTileSource.h"
#include "desktop/map/MapView.h"
#include "desktop/map/Mercator.h"
#include "tests/map/MapTestSupport.h"
#include "tests/support/NamedCase.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace pelmora::testing {
namespace {

// The view size every test settles at.
const QSize kSize(960, 760);

// Builds a tile source from default settings, a new one for each map.
std::shared_ptr<MapTileSource> noTiles() { return std::make_shared<MapTileSource>(MapTileSettings{}); }

// A member marker: an initial, no symbol, and the avatar colour, with 'Member X' as the name a
// reader hears and 'Home' as its description.
MapMarker member(GeoCoordinate at, const QString& initial) {
  return {at, initial, {}, Tamsel::avatarBot(), QStringLiteral("Member ") + initial, QStringLiteral("Home")};
}

// A place marker draws the mappin symbol in the link colour and is named 'Place' with no
// description.
MapMarker place(GeoCoordinate at) {
  return {at, {}, QStringLiteral("mappin"), Tamsel::link(), QStringLiteral("Place"), {}};
}

// A circle filled with the link colour at 12% alpha and outlined at 50% alpha with a 1.5 px line.
MapCircle area(GeoCoordinate at, double meters) {
  return {at, meters, TamselShade::withAlpha(Tamsel::link(), 0.12), TamselShade::withAlpha(Tamsel::link(), 0.5), 1.5};
}

// Where a marker's round head is, a little above its glyph, for pixel probes.
QPointF headProbe(const MapView& map, GeoCoordinate at) {
  return map.pointFor(at) + MapMarkerSprite::headCenterFromTip() + QPointF(0, -10);
}

// Sends only a key press, with no release, straight to the widget.
void sendKey(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

class MapViewTest : public ::testing::Test {
 protected:
  // Each test gets a fresh map built around its own tile source.
  MapView map{noTiles()};
};

TEST_F(MapViewTest, DrawsMarkersAndCirclesAtTheirProjectedPoints) {
  const GeoCoordinate home{48.8566, 2.3522};
  const GeoCoordinate school{48.8738, 2.2950};
  const GeoCoordinate ada{48.8462, 2.3372};
  const GeoCoordinate ben{48.8606, 2.3376};
  map.setMarkers({member(ada, QStringLiteral("A")), member(ben, QStringLiteral("B")), place(home), place(school)});
  map.setCircles({area(home, 500), area(school, 250)});
  settle(map, kSize);
  // showAnnotations runs after settle, once the view has its size, and fits the region around
  // every marker and circle.
  map.showAnnotations();
  const QImage image = grabImage(map);
  saveSnapshot(image, QStringLiteral("family"));

  for (GeoCoordinate at : {ada, ben}) {
    // Probe colours allow 4 levels of difference for antialiasing.
    EXPECT_TRUE(sameColor(pixel(image, headProbe(map, at)), Tamsel::avatarBot(), 4));
  }
  for (GeoCoordinate at : {home, school}) {
    EXPECT_TRUE(sameColor(pixel(image, headProbe(map, at)), Tamsel::link(), 4));
  }
  // Inside the home circle, left of its marker: the translucent fill over the background.
  const QPointF inside = map.pointFor(home) + QPointF(-20, 12);
  // 20 px left of and 12 px below the home tip lies inside the 500 m circle but off the marker, so
  // it must show 12% link over the alt background.
  EXPECT_TRUE(sameColor(pixel(image, inside), over(TamselShade::withAlpha(Tamsel::link(), 0.12), Tamsel::alt()), 4))
      << pixel(image, inside).name().toStdString();
  // The fit keeps every marker and circle whole inside the view.
  for (GeoCoordinate at : {home, school, ada, ben}) {
    const QPointF tip = map.pointFor(at);
    // Only the strip below kHeight lets a tip sit with its whole sprite above it still on screen.
    EXPECT_TRUE(
        QRectF(0, MapMarkerSprite::kHeight, kSize.width(), kSize.height() - MapMarkerSprite::kHeight).contains(tip));
  }
  // The school circle's radius in pixels at the fitted zoom. Its left edge must stay within the
  // fit padding, less one pixel for rounding.
  const double schoolRadius = 250 / Mercator::metersPerPixel(school.latitude, map.zoomLevel());
  EXPECT_GE(map.pointFor(school).x() - schoolRadius, MapView::kFitPadding - 1);
}

TEST_F(MapViewTest, ABadCoordinateDropsOnlyThatAnnotation) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const GeoCoordinate good{51.5072, -0.1276};
  // Markers at NaN latitude, latitude 91 and longitude -180.5 are dropped; the return value counts
  // only what was kept, here 1.
  EXPECT_EQ(map.setMarkers({member({nan, 0}, QStringLiteral("N")), member({91, 0}, QStringLiteral("X")),
                            member(good, QStringLiteral("G")), member({0, -180.5}, QStringLiteral("W"))}),
            1);
  // Circles with an infinite longitude, a negative radius or a NaN radius are dropped the same
  // way.
  EXPECT_EQ(map.setCircles({area(good, 300), area({0, std::numeric_limits<double>::infinity()}, 300), area(good, -5),
                            area(good, nan)}),
            1);
  ASSERT_EQ(map.markers().size(), 1u);
  EXPECT_EQ(map.markers().front().title, QStringLiteral("Member G"));
  settle(map, kSize);
  map.showAnnotations();
  EXPECT_TRUE(sameColor(pixel(grabImage(map), headProbe(map, good)), Tamsel::avatarBot(), 4));
}

// A reader finds each marker by whom or what it stands for, where it is drawn, and hears them all
// named when the map takes the keyboard.
TEST_F(MapViewTest, AReaderFindsTheMarkersByMemberAndPlace) {
  const GeoCoordinate ada{48.8462, 2.3372};
  const GeoCoordinate home{48.8566, 2.3522};
  map.setMarkers({member(ada, QStringLiteral("A")), place(home)});
  settle(map, kSize);
  map.showAnnotations();
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&map);
  EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Map"));
  // The map's description joins the marker titles with ', ' in the order given, and each marker is
  // one child.
  EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("Member A, Place"));
  ASSERT_EQ(face->childCount(), 2);
  QAccessibleInterface* person = face->child(0);
  EXPECT_EQ(person->role(), QAccessible::Graphic);
  EXPECT_EQ(person->text(QAccessible::Name), QStringLiteral("Member A"));
  EXPECT_EQ(person->text(QAccessible::Description), QStringLiteral("Home"));
  const QPoint tip = map.mapToGlobal(map.pointFor(ada).toPoint());
  // The child's screen rectangle, widened by a pixel each way, must hold the tip in global
  // coordinates.
  EXPECT_TRUE(person->rect().adjusted(-1, -1, 1, 1).contains(tip)) << "the marker stands on its point";
  EXPECT_EQ(face->child(1)->text(QAccessible::Name), QStringLiteral("Place"));

  map.setMarkers({});
  EXPECT_EQ(face->childCount(), 0);
  // Clearing the markers removes the children, and interfaces taken earlier then report themselves
  // invalid.
  EXPECT_FALSE(person->isValid()) << "a marker gone is never answered for";
}

struct GroundCase {
  const char* name;
  double latitude;
  double radiusMeters;
};

void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }

class CircleGroundSize : public ::testing::TestWithParam<GroundCase> {};

// Walks out from the centre along the row until the fill ends and reads the edge back as a
// position: its distance on the ground is the radius, at any latitude.
TEST_P(CircleGroundSize, TheDrawnEdgeLiesTheRadiusAwayOnTheGround) {
  const GroundCase& c = GetParam();
  MapView map(noTiles());
  settle(map, kSize);
  const GeoCoordinate center{c.latitude, 10};
  // Only the fill is drawn: an invalid stroke colour and a zero width leave the edge to the fill.
  map.setCircles({{center, c.radiusMeters, Tamsel::link(), QColor(), 0}});
  map.setCenterCoordinate(center);
  map.setZoomLevel(14);
  const QImage image = grabImage(map);
  const QPointF middle = map.pointFor(center);
  int x = int(middle.x());
  // Walks right along the centre's row while the next pixel stays within 40 levels of the link
  // colour, so x ends on the last filled pixel.
  while (x < image.width() - 1 && sameColor(image.pixelColor(x + 1, int(middle.y())), Tamsel::link(), 40)) {
    ++x;
  }
  // Reads the centre of that last pixel back as a position and measures its ground distance from
  // the circle's centre.
  const double measured = groundDistance(center, map.coordinateAt({x + 0.5, middle.y()}));
  // Allows 2% of the radius plus one pixel's ground length at that latitude and zoom.
  EXPECT_NEAR(measured, c.radiusMeters, c.radiusMeters * 0.02 + Mercator::metersPerPixel(c.latitude, 14));
}

// The rows run from the equator to 78.2 degrees north and down to 54.3 south, checking the edge
// distance at widely different Mercator scales.
INSTANTIATE_TEST_SUITE_P(Latitudes, CircleGroundSize,
                         ::testing::Values(GroundCase{"equator", 0, 500}, GroundCase{"paris", 48.8566, 500},
                                           GroundCase{"oslo", 59.9, 250}, GroundCase{"south_georgia", -54.3, 1000},
                                           GroundCase{"svalbard", 78.2, 250}),
                         CaseName{});

TEST_F(MapViewTest, DraggingMovesTheGroundWithThePointer) {
  settle(map, kSize);
  map.setCenterCoordinate({48.8566, 2.3522});
  map.setZoomLevel(12);
  QSignalSpy changed(&map, &MapView::regionChanged);
  const GeoCoordinate grabbed = map.coordinateAt({300, 300});
  press(&map, {300, 300});
  drag(&map, {400, 350});
  drag(&map, {520, 410});
  // During the drag the view emits no regionChanged; the release emits exactly one.
  EXPECT_EQ(changed.count(), 0);  // the region settles when the drag ends
  release(&map, {520, 410});
  EXPECT_EQ(changed.count(), 1);
  const GeoCoordinate under = map.coordinateAt({520, 410});
  // The coordinate grabbed at (300, 300) must end up under the pointer at (520, 410) to within
  // 1e-9 degrees.
  EXPECT_NEAR(under.latitude, grabbed.latitude, 1e-9);
  EXPECT_NEAR(under.longitude, grabbed.longitude, 1e-9);
}

TEST_F(MapViewTest, WheelAndPinchZoomAroundThePointer) {
  settle(map, kSize);
  map.setCenterCoordinate({48.8566, 2.3522});
  map.setZoomLevel(10);
  const QPointF pointer(700, 200);
  const GeoCoordinate before = map.coordinateAt(pointer);

  // An angle delta of 240 is two notches of 120, so zoom rises by twice kWheelZoomPerNotch.
  QWheelEvent wheel(pointer, map.mapToGlobal(pointer), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&map, &wheel);
  EXPECT_DOUBLE_EQ(map.zoomLevel(), 10 + 2 * MapView::kWheelZoomPerNotch);

  QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, pointer, pointer,
                            map.mapToGlobal(pointer), 0.25, QPointF());
  QApplication::sendEvent(&map, &pinch);
  // A pinch value of 0.25 scales by 1.25, which adds log2(1.25) levels; this expectation assumes
  // the wheel left the zoom at 11.
  EXPECT_NEAR(map.zoomLevel(), 11 + std::log2(1.25), 1e-12);

  const GeoCoordinate after = map.coordinateAt(pointer);
  // Both zooms keep the coordinate under the pointer fixed.
  EXPECT_NEAR(after.latitude, before.latitude, 1e-9);
  EXPECT_NEAR(after.longitude, before.longitude, 1e-9);
}

TEST_F(MapViewTest, KeysPanAndZoomWithoutAMouse) {
  settle(map, kSize);
  map.setCenterCoordinate({0, 0});
  map.setZoomLevel(8);
  QSignalSpy changed(&map, &MapView::regionChanged);
  // One pan step in degrees of longitude at the equator: kPanStep pixels times metres per pixel at
  // zoom 8, divided by metres per world unit, times 360.
  const double step = MapView::kPanStep * Mercator::metersPerPixel(0, 8) / Mercator::metersPerUnit(0) * 360;

  sendKey(&map, Qt::Key_Right);
  EXPECT_NEAR(map.centerCoordinate().longitude, step, 1e-9);
  sendKey(&map, Qt::Key_Left);
  sendKey(&map, Qt::Key_Up);
  // Left undoes Right exactly, and Up moves north without changing the longitude.
  EXPECT_NEAR(map.centerCoordinate().longitude, 0, 1e-9);
  EXPECT_GT(map.centerCoordinate().latitude, 0);
  sendKey(&map, Qt::Key_Down);
  EXPECT_NEAR(map.centerCoordinate().latitude, 0, 1e-9);

  sendKey(&map, Qt::Key_Plus);
  // Plus and Minus change the zoom by whole levels: from 8 up to 9, then down to 7.
  EXPECT_DOUBLE_EQ(map.zoomLevel(), 9);
  sendKey(&map, Qt::Key_Minus);
  sendKey(&map, Qt::Key_Minus);
  EXPECT_DOUBLE_EQ(map.zoomLevel(), 7);
  // Each of the seven keys emits one regionChanged.
  EXPECT_EQ(changed.count(), 7);
}

TEST(MapViewFocus, TabGivesTheMapTheFocusAndItsRing) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* field = new QLineEdit(&window);
  auto* map = new MapView(noTiles(), &window);
  layout->addWidget(field);
  layout->addWidget(map, 1);
  settle(window, kSize);
  window.activateWindow();
  field->setFocus();
  QApplication::processEvents();
  // The pixel one in from the left edge, halfway down, lies on the focus ring; before the map has
  // focus it is not the accent colour.
  const QPointF edge(1, map->height() / 2.0);
  EXPECT_FALSE(sameColor(pixel(grabImage(*map), edge), Tamsel::accent()));

  // The line edit comes first in the tab chain, so Tab moves focus to the map.
  sendKey(field, Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_TRUE(map->hasFocus());
  const QImage focused = grabImage(*map);
  saveSnapshot(focused, QStringLiteral("focus"));
  EXPECT_TRUE(sameColor(pixel(focused, edge), Tamsel::accent()));
  // The ring also shows at the top-right corner pixel.
  EXPECT_TRUE(sameColor(pixel(focused, {map->width() - 1.0, 1}), Tamsel::accent()));
}

TEST_F(MapViewTest, FramingAskedBeforeTheViewHasASizeHappensWhenItGetsOne) {
  const GeoCoordinate home{35.6762, 139.6503};
  map.setMarkers({place(home)});
  map.showAnnotations();
  // A region is asked for after showAnnotations, and then showAnnotations is called again, all
  // before the view has a size.
  map.setRegion({{40.7128, -74.006}, 0.05, 0.05});
  map.showAnnotations();  // the last request wins
  settle(map, kSize);
  // The fit around the single marker applies once the size arrives, at the maximum fit zoom,
  // instead of the region asked for in between.
  EXPECT_DOUBLE_EQ(map.zoomLevel(), MapCamera::kMaxFitZoom);
  EXPECT_NEAR(groundDistance(map.coordinateAt(map.pointFor(home)), home), 0, 1);
  const QPointF tip = map.pointFor(home);
  // The tip sits below kHeight, so the marker's sprite is fully on screen.
  EXPECT_GT(tip.y(), MapMarkerSprite::kHeight);
}

TEST_F(MapViewTest, ShowingNothingLeavesTheRegion) {
  settle(map, kSize);
  map.setRegion({{40.7128, -74.006}, 0.05, 0.05});
  const GeoRegion before = map.region();
  QSignalSpy changed(&map, &MapView::regionChanged);
  map.setMarkers({});
  map.setCircles({});
  // With no markers or circles, showAnnotations changes nothing and emits no signal.
  map.showAnnotations();
  EXPECT_EQ(changed.count(), 0);
  EXPECT_DOUBLE_EQ(map.region().center.latitude, before.center.latitude);
  EXPECT_NEAR(before.latitudeDelta, 0.05, 1e-6);
  // setRegion kept the requested latitude span, and the longitude span is at least the requested
  // 0.05.
  EXPECT_GE(before.longitudeDelta, 0.05);
}

TEST_F(MapViewTest, TheScaleBarShowsARoundDistanceOfItsWidth) {
  settle(map, kSize);
  map.setCenterCoordinate({48.8566, 2.3522});
  map.setZoomLevel(15);
  const QImage image = grabImage(map);
  saveSnapshot(image, QStringLiteral("graticule"));
  const double meters = map.scaleBarMeters();
  // Divides by the power of ten at or below the distance; for example, 200 m gives 200 / 100 = 2.
  // The mantissa must be 1, 2 or 5.
  const double mantissa = meters / std::pow(10.0, std::floor(std::log10(meters)));
  EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
      << meters;
  // The bar spans more than 40 and at most 100 pixels, and its pixel length times the metres per
  // pixel equals the distance it shows.
  EXPECT_LE(map.scaleBarPixels(), 100);
  EXPECT_GT(map.scaleBarPixels(), 40);
  EXPECT_NEAR(map.scaleBarPixels() * Mercator::metersPerPixel(48.8566, 15), meters, 1e-6);
  // The bar itself, in the kit's soft ink, at the bottom left.
  EXPECT_TRUE(sameColor(pixel(image, {12 + map.scaleBarPixels() / 2, kSize.height() - 12.5}), Tamsel::inkSoft()));
}

}  // namespace
}  // namespace pelmora::testing
