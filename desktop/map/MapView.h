#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/map/GeoCoordinate.h"
#include "desktop/map/MapAnnotations.h"
#include "desktop/map/MapCamera.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class QGestureEvent;
class QHelpEvent;
class QNativeGestureEvent;

namespace pelmora {

class MapTileSource;

// A slippy map in Web-Mercator. The background is raster tiles when a tile address is configured,
// else (and under every tile still loading) a drawn graticule, so the map works offline and never
// waits. Over it: translucent circles of true ground radius, then balloon markers, a scale bar at
// the bottom left and the tile owner's attribution at the bottom right.
//
// The user pans by dragging or with the arrow keys, zooms with the wheel or a pinch around the
// pointer, or with + and − around the middle. Like the kit's controls the map is a Tab stop that a
// click does not focus (dragging it never pulls the keyboard from a field), and it wears the kit's
// focus ring while it has the keyboard.
//
// Positions are checked on the way in: a marker or circle with a bad coordinate (not finite, beyond
// ±90/±180) or a circle with a bad radius is dropped on its own; the rest are shown.
//
// A screen reader finds the markers as images inside the map, each named by its title (a member,
// a place) and described by its subtitle, and hears their titles as the map's description.
class MapView : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  // Tiles as the environment configures them (PELMORA_MAP_TILE_URL, PELMORA_MAP_ATTRIBUTION).
  explicit MapView(QWidget* parent = nullptr);
  explicit MapView(std::shared_ptr<MapTileSource> tiles, QWidget* parent = nullptr);
  ~MapView() override;

  // Replace all markers or all circles. Each answers how many it kept.
  int setMarkers(const std::vector<MapMarker>& markers);
  int setCircles(const std::vector<MapCircle>& circles);
  const std::vector<MapMarker>& markers() const { return markers_; }
  const std::vector<MapCircle>& circles() const { return circles_; }

  // Frames every marker and circle with room around them; one point (or points a few metres
  // apart) at street level; nothing at all leaves the region as it is. Asked before the view has
  // a size, it frames once the size is known.
  void showAnnotations();
  // Shows the whole region (the zoom is chosen to fit it), centred on its centre. Bad input is
  // ignored.
  void setRegion(const GeoRegion& region);
  GeoRegion region() const;
  GeoCoordinate centerCoordinate() const;
  void setCenterCoordinate(const GeoCoordinate& center);
  double zoomLevel() const { return camera_.zoom; }
  void setZoomLevel(double zoom);

  // Where a coordinate lies in the view (its copy nearest the middle), and the reverse.
  QPointF pointFor(const GeoCoordinate& coordinate) const;
  GeoCoordinate coordinateAt(QPointF viewPoint) const;

  // Everything the view paints, onto any painter the view's size. Benchmarks and snapshots use it.
  void drawMap(QPainter& painter);

  QSize sizeHint() const override { return {480, 360}; }
  QSize minimumSizeHint() const override { return {120, 90}; }

  QAccessible::Role accessibleRole() const override { return QAccessible::Client; }
  QString accessibleLabel() const override { return tr("Map"); }
  QString accessibleDescription() const override;
  int accessiblePartCount() const override { return static_cast<int>(markers_.size()); }
  QAccessible::Role accessiblePartRole(int /*index*/) const override { return QAccessible::Graphic; }
  QString accessiblePartLabel(int index) const override;
  QString accessiblePartDescription(int index) const override;
  QRect accessiblePartRect(int index) const override;

  // Ground distance of the scale bar and its width in pixels, as last drawn.
  double scaleBarMeters() const { return scaleMeters_; }
  double scaleBarPixels() const { return scalePixels_; }

  // Keyboard steps: pixels per arrow key, zoom levels per + or −, and per wheel notch.
  static constexpr qreal kPanStep = 80;
  static constexpr double kKeyZoomStep = 1;
  static constexpr double kWheelZoomPerNotch = 0.5;
  // Room a fit leaves at each edge (and the marker's height more at the top).
  static constexpr qreal kFitPadding = 40;

 signals:
  // The shown region changed: after a drag ends, per wheel step, key or pinch step, and after
  // setRegion, setCenterCoordinate, setZoomLevel or showAnnotations.
  void regionChanged();
  // The keyboard moved or zoomed the map (an arrow, + or −), after its regionChanged. Nothing
  // else draws a reader's attention to a move it cannot see.
  void movedByKey();
  // The pointer moved or zoomed the map (a drag once it ends, a wheel or pinch step), after its
  // regionChanged.
  void movedByPointer();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // In drawing order; `source` is the marker's index in markers_.
  struct PlacedMarker {
    QPointF world;
    QImage sprite;
    std::size_t source = 0;
  };
  struct PlacedCircle {
    QPointF world;
    double radius = 0;
    QPen pen;
    QBrush brush;
    // The circle drawn once at the pixel radius it was last shown at; panning only copies it.
    QImage sprite;
    double spriteRadius = -1;
  };
  // Circles of one look and (to a quarter pixel) one size share a drawing.
  using CircleLook = std::tuple<QRgb, QRgb, int, int>;

  QSizeF viewSize() const { return QSizeF(size()); }
  bool hasArea() const { return width() > 0 && height() > 0; }
  void moveCamera(const MapCamera& camera);
  void applyPending();
  void zoomBy(double steps, QPointF anchor);
  bool nativeGesture(QNativeGestureEvent* event);
  bool gesture(QGestureEvent* event);
  bool toolTip(QHelpEvent* event);
  const QImage& sprite(const MapMarker& marker);
  const QImage& circleSprite(const PlacedCircle& circle, double radius);
  QPointF nearestView(QPointF world) const;

  void drawTiles(QPainter& painter);
  void drawGraticule(QPainter& painter);
  void drawCircles(QPainter& painter);
  void drawMarkers(QPainter& painter);
  void drawScaleBar(QPainter& painter);
  void drawAttribution(QPainter& painter);
  void drawFocusRing(QPainter& painter);

  std::shared_ptr<MapTileSource> tiles_;
  // What was asked for, and what is shown: the request made valid for the view's present size.
  // Kept apart so a centre asked for at a shallow zoom, or before the view is laid out, is where
  // the map looks once zoomed in or sized.
  MapCamera requested_;
  MapCamera camera_;
  std::vector<MapMarker> markers_;
  std::vector<MapCircle> circles_;
  std::vector<PlacedMarker> placedMarkers_;
  std::vector<PlacedCircle> placedCircles_;
  QHash<QString, QImage> sprites_;
  std::map<CircleLook, QImage> circleSprites_;

  enum class Pending { None, Fit, Region };
  Pending pending_ = Pending::None;
  GeoRegion pendingRegion_;

  std::optional<QPointF> dragFrom_;
  bool dragged_ = false;

  // Made once so painting allocates nothing while the map pans.
  QPen gridPen_;
  QColor ringColor_;
  QColor haloColor_;
  QColor panelShade_;
  double scaleMeters_ = 0;
  double scalePixels_ = 0;
  QImage scaleLabel_;
  QImage attribution_;
  int attributionWidth_ = -1;
};

}  // namespace pelmora
