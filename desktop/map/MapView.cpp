/*
 * A Qt widget that keeps markers and circles in projected world coordinates and paints them over a
 * graticule and optional raster tiles. setMarkers and setCircles validate their input and project
 * each item once. They also fetch sprite images from caches keyed by look, so a repaint only
 * positions those images through nearestView, which places each point on the copy of the world
 * nearest the view's middle. Two cameras are kept: requested_ holds what a caller or gesture asked
 * for, and camera_ is that request clamped to the present size. resizeEvent recomputes camera_ and
 * replays a fit or region deferred while the widget had no area. Input events end in moveCamera or
 * zoomBy, which emit regionChanged; a drag moves both cameras directly and signals only on
 * release.
 */
#include "desktop/map/MapView.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/map/MapMarkerSprite.h"
#include "desktop/map/MapTileSource.h"
#include "desktop/map/Mercator.h"

#include <QGestureEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QStringList>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace pelmora {

namespace {

// The scale bar's longest width in pixels, and its gap from the bottom-left corner.
constexpr qreal kScaleBarMaxWidth = 100;
constexpr qreal kScaleBarInset = 12;
// The least pixel gap between graticule lines; drawGraticule keeps the coarse-to-fine steps while
// their spacing still reaches it.
constexpr qreal kGridSpacing = 96;
// Caps the lines drawn in each direction per paint.
constexpr int kMaxGridLines = 64;
// Caps each sprite cache; when a cache is full it is emptied all at once rather than trimmed entry
// by entry.
constexpr qsizetype kMaxSprites = 512;
constexpr qreal kRingBand = 2;
// Circles with a larger pixel radius are drawn as shapes each paint rather than cached as images.
constexpr double kMaxCircleSpriteRadius = 400;

// Graticule steps in degrees, coarse to fine; each divides 360, so lines meet across the antimeridian.
constexpr std::array<double, 19> kGridSteps{90,  45,   30,   15,   10,    5,     2,     1,      0.5,   0.2,
                                            0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001, 0.0005, 0.0002};

TamselTextFont overlayFont() { return TamselFont::system(10, QFont::Medium); }

// A one-line text on a translucent panel, drawn once into an image at the device pixel ratio.
QImage textPlate(const QString& text, qreal maxWidth, const QColor& shade, qreal dpr, bool withPanel) {
  const TamselTextFont font = overlayFont();
  // Eliding before measuring keeps the image no wider than maxWidth plus its padding.
  const QString shown = TamselLabel::elided(text, font, maxWidth);
  const qreal pad = withPanel ? 4 : 0;
  // The logical size is rounded up to whole pixels, and a panel adds 4 px on each side and 2 px of
  // height; text 50.3 px wide with a panel gives 51 + 8 = 59 px.
  const QSizeF logical(std::ceil(TamselLabel::textWidth(shown, font)) + 2 * pad,
                       std::ceil(TamselLabel::lineHeight(font)) + (withPanel ? 2 : 0));
  // The buffer is sized in device pixels and tagged with the ratio, so drawImage places it at its
  // logical size; 59 logical px at ratio 2 gives 118 pixels.
  QImage image(std::ceil(logical.width() * dpr), std::ceil(logical.height() * dpr),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  // Without a panel the image is transparent, because the scale bar paints its own panel behind
  // the label.
  image.fill(withPanel ? shade : TamselShade::clear());
  QPainter painter(&image);
  TamselLabel::drawLine(painter, QRectF(QPointF(pad, 0), logical - QSizeF(2 * pad, 0)), shown, font, Tamsel::inkSoft(),
                        Qt::AlignLeft);
  return image;
}

// The 'g' format with six significant digits drops trailing zeros, so 2000 becomes "2 km" and 500
// becomes "500 m".
QString distanceText(double meters) {
  if (meters >= 1000) {
    return QStringLiteral("%1 km").arg(meters / 1000, 0, 'g', 6);
  }
  return QStringLiteral("%1 m").arg(meters, 0, 'g', 6);
}

// The longest round distance (1, 2 or 5 times a power of ten) no longer than `limit`.
double roundDistance(double limit) {
  // For a limit of 347, log10 gives 2.54, the power is 100, 500 is too long and 200 is returned.
  const double power = std::pow(10.0, std::floor(std::log10(limit)));
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * power <= limit) {
      return step * power;
    }
  }
  return power;
}

}  // namespace

// Delegates to the shared tile source.
MapView::MapView(QWidget* parent) : MapView(MapTileSource::shared(), parent) {}

MapView::MapView(std::shared_ptr<MapTileSource> tiles, QWidget* parent)
    : QWidget(parent),
      tiles_(std::move(tiles)),
      gridPen_(Tamsel::line(), 1),
      ringColor_(Tamsel::accent()),
      haloColor_(TamselShade::withAlpha(TamselShade::white(), 0.9)),
      panelShade_(TamselShade::withAlpha(Tamsel::panel(), 0.85)) {
  TamselFocus::makeTabStop(this);
  // drawMap fills the whole rectangle first, so Qt need not erase the background before each
  // paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::OpenHandCursor);
  // Without this grab, gesture() would never receive pinch events.
  grabGesture(Qt::PinchGesture);
  // The tile source may be null; drawTiles and drawAttribution check for it too.
  if (tiles_) {
    // Each arriving tile schedules a repaint; qOverload picks the update slot that takes no
    // arguments.
    connect(tiles_.get(), &MapTileSource::tileArrived, this, qOverload<>(&QWidget::update));
  }
}

MapView::~MapView() = default;

int MapView::setMarkers(const std::vector<MapMarker>& markers) {
  // Both lists are rebuilt together so each placed.source stays a valid index into markers_.
  markers_.clear();
  placedMarkers_.clear();
  markers_.reserve(markers.size());
  placedMarkers_.reserve(markers.size());
  for (const MapMarker& marker : markers) {
    if (!isValidCoordinate(marker.coordinate)) {
      continue;
    }
    // source is read before the push_back, so it equals the index the marker is about to get.
    placedMarkers_.push_back({Mercator::project(marker.coordinate), sprite(marker), markers_.size()});
    markers_.push_back(marker);
  }
  // A stable sort keeps the input order within a layer; later entries are drawn on top, which is
  // why toolTip searches from the end.
  std::stable_sort(placedMarkers_.begin(), placedMarkers_.end(), [this](const PlacedMarker& a, const PlacedMarker& b) {
    return markers_[a.source].layer < markers_[b.source].layer;
  });
  update();
  return int(markers_.size());
}

int MapView::setCircles(const std::vector<MapCircle>& circles) {
  circles_.clear();
  placedCircles_.clear();
  circles_.reserve(circles.size());
  placedCircles_.reserve(circles.size());
  for (const MapCircle& circle : circles) {
    const double r = circle.radiusMeters;
    // Besides a valid centre, the radius must be finite, positive and no more than
    // kMaxCircleRadiusMeters.
    if (!isValidCoordinate(circle.center) || !std::isfinite(r) || r <= 0 || r > kMaxCircleRadiusMeters) {
      continue;
    }
    circles_.push_back(circle);
    PlacedCircle placed;
    placed.world = Mercator::project(circle.center);
    // Metres become world units at the centre's latitude: at 60° the cosine is 0.5, so the same
    // metres span twice the world radius they would at the equator.
    placed.radius = r / Mercator::metersPerUnit(circle.center.latitude);
    // A stroke is used only if it has both a valid colour and a positive width.
    placed.pen =
        circle.stroke.isValid() && circle.lineWidth > 0 ? QPen(circle.stroke, circle.lineWidth) : QPen(Qt::NoPen);
    placed.brush = circle.fill.isValid() ? QBrush(circle.fill) : QBrush(Qt::NoBrush);
    placedCircles_.push_back(placed);
  }
  update();
  return int(circles_.size());
}

const QImage& MapView::sprite(const MapMarker& marker) {
  // The tint in hex ARGB, the symbol and the text are joined with a control character, so
  // different field splits cannot produce the same key.
  const QString key =
      marker.tint.name(QColor::HexArgb) + QChar(0x1f) + marker.glyphSymbol + QChar(0x1f) + marker.glyphText;
  if (auto found = sprites_.constFind(key); found != sprites_.constEnd()) {
    return found.value();
  }
  // Placed markers hold their own QImage values, so emptying the cache leaves the sprites already
  // handed out intact.
  if (sprites_.size() >= kMaxSprites) {
    sprites_.clear();
  }
  return sprites_
      .insert(key, MapMarkerSprite::draw(marker.tint, marker.glyphText, marker.glyphSymbol, devicePixelRatioF()))
      .value();
}

void MapView::showAnnotations() {
  // With no area yet, the fit is remembered and resizeEvent replays it through applyPending.
  if (!hasArea()) {
    pending_ = Pending::Fit;
    return;
  }
  pending_ = Pending::None;
  std::vector<FitItem> items;
  items.reserve(placedMarkers_.size() + placedCircles_.size());
  for (const PlacedMarker& marker : placedMarkers_) {
    // Markers enter the fit with zero radius; circles enter with their world radius.
    items.push_back({marker.world, 0});
  }
  for (const PlacedCircle& circle : placedCircles_) {
    items.push_back({circle.world, circle.radius});
  }
  // With nothing to frame, the camera stays as it is and no signal is sent.
  if (items.empty()) {
    return;
  }
  // The top margin adds the marker's height, since a balloon is drawn above its tip.
  const QMarginsF margins(kFitPadding, kFitPadding + MapMarkerSprite::kHeight, kFitPadding, kFitPadding);
  moveCamera(fitCamera(items, viewSize(), margins, camera_));
}

void MapView::setRegion(const GeoRegion& region) {
  // Bad input returns before pending_ is touched, so an earlier deferred fit survives.
  if (!isValidCoordinate(region.center) || !std::isfinite(region.latitudeDelta) ||
      !std::isfinite(region.longitudeDelta)) {
    return;
  }
  if (!hasArea()) {
    pending_ = Pending::Region;
    pendingRegion_ = region;
    return;
  }
  pending_ = Pending::None;
  moveCamera(MapCamera::forRegion(region, viewSize(), camera_.zoom));
}

GeoRegion MapView::region() const { return camera_.region(viewSize()); }

GeoCoordinate MapView::centerCoordinate() const { return Mercator::unproject(camera_.center); }

void MapView::setCenterCoordinate(const GeoCoordinate& center) {
  if (!isValidCoordinate(center)) {
    return;
  }
  // Clearing the deferred work keeps a later resize from overriding this explicit centre;
  // setZoomLevel does the same.
  pending_ = Pending::None;
  // Starting from requested_ rather than camera_ keeps the zoom that was asked for, even if the
  // view clamped it.
  MapCamera camera = requested_;
  camera.center = Mercator::project(center);
  moveCamera(camera);
}

void MapView::setZoomLevel(double zoom) {
  if (!std::isfinite(zoom)) {
    return;
  }
  pending_ = Pending::None;
  MapCamera camera = requested_;
  camera.zoom = zoom;
  moveCamera(camera);
}

QPointF MapView::pointFor(const GeoCoordinate& coordinate) const { return nearestView(Mercator::project(coordinate)); }

GeoCoordinate MapView::coordinateAt(QPointF viewPoint) const {
  return Mercator::unproject(camera_.toWorld(viewPoint, viewSize()));
}

QPointF MapView::nearestView(QPointF world) const {
  const double scale = Mercator::worldPixels(camera_.zoom);
  // Only x wraps: with the centre at x 0.95 and a point at 0.05, shortestDx gives 0.1, so at a
  // scale of 512 the point lies 51.2 px right of the middle rather than 460.8 px left.
  return {Mercator::shortestDx(camera_.center.x(), world.x()) * scale + width() / 2.0,
          (world.y() - camera_.center.y()) * scale + height() / 2.0};
}

void MapView::moveCamera(const MapCamera& camera) {
  // requested_ keeps the raw request and camera_ what is drawn; regionChanged is emitted on every
  // call, even if nothing moved.
  requested_ = camera;
  camera_ = camera.clamped(viewSize());
  update();
  emit regionChanged();
}

void MapView::applyPending() {
  // pending_ is cleared before the replay, so showAnnotations and setRegion start from None.
  const Pending pending = std::exchange(pending_, Pending::None);
  if (pending == Pending::Fit) {
    showAnnotations();
  } else if (pending == Pending::Region) {
    setRegion(pendingRegion_);
  }
}

void MapView::zoomBy(double steps, QPointF anchor) {
  // Zero or non-finite steps change nothing and emit nothing; zoomedAround starts from the shown
  // camera.
  if (!std::isfinite(steps) || steps == 0) {
    return;
  }
  moveCamera(camera_.zoomedAround(steps, anchor, viewSize()));
}

// --- events -------------------------------------------------------------------------------------

void MapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawMap(painter);
}

void MapView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The stored request is re-clamped for the new size without emitting regionChanged.
  camera_ = requested_.clamped(viewSize());
  if (hasArea()) {
    applyPending();
  }
}

void MapView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  dragFrom_ = event->position();
  // A press with no movement leaves dragged_ false, so the release sends no signals.
  dragged_ = false;
  setCursor(Qt::ClosedHandCursor);
  event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
  // Moves without a press seen here, or without the left button, go to the base class.
  if (!dragFrom_ || !(event->buttons() & Qt::LeftButton)) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  const QPointF delta = event->position() - *dragFrom_;
  // The origin advances each step, so each delta is only the movement since the last event.
  dragFrom_ = event->position();
  if (delta.isNull()) {
    return;
  }
  dragged_ = true;
  const double scale = Mercator::worldPixels(camera_.zoom);
  MapCamera camera = camera_;
  // Pixels divided by world pixels give world units, and subtracting makes the map follow the
  // pointer: at a scale of 1024, a 100 px drag moves the centre about 0.098 units.
  camera.center -= delta / scale;
  // The region settles when the drag ends; each step only moves the picture.
  camera_ = camera.clamped(viewSize());
  // The request follows the drag, so a later resize does not snap back to where the map was before
  // it.
  requested_ = camera_;
  update();
  event->accept();
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragFrom_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  dragFrom_.reset();
  setCursor(Qt::OpenHandCursor);
  // exchange resets the flag, so the signals fire once per drag and only if the map moved.
  if (std::exchange(dragged_, false)) {
    emit regionChanged();
    emit movedByPointer();
  }
  event->accept();
}

void MapView::wheelEvent(QWheelEvent* event) {
  // A standard wheel notch reports 120; high-resolution wheels send fractions, so a delta of 40
  // zooms a third of kWheelZoomPerNotch.
  const double notches = event->angleDelta().y() / 120.0;
  // A purely horizontal scroll gives zero and is ignored so a parent can use it.
  if (notches == 0) {
    event->ignore();
    return;
  }
  zoomBy(notches * kWheelZoomPerNotch, event->position());
  emit movedByPointer();
  event->accept();
}

void MapView::keyPressEvent(QKeyEvent* event) {
  const QPointF middle(width() / 2.0, height() / 2.0);
  // Used to turn the pixel pan step into world units.
  const double scale = Mercator::worldPixels(camera_.zoom);
  QPointF pan;
  switch (event->key()) {
    case Qt::Key_Left:
      pan = {-kPanStep, 0};
      break;
    case Qt::Key_Right:
      pan = {kPanStep, 0};
      break;
    case Qt::Key_Up:
      pan = {0, -kPanStep};
      break;
    case Qt::Key_Down:
      pan = {0, kPanStep};
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      zoomBy(kKeyZoomStep, middle);
      emit movedByKey();
      return;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      zoomBy(-kKeyZoomStep, middle);
      emit movedByKey();
      return;
    default:
      // Unhandled keys such as Tab go to the base class, so focus can still move on.
      QWidget::keyPressEvent(event);
      return;
  }
  MapCamera camera = camera_;
  camera.center += pan / scale;
  moveCamera(camera);
  emit movedByKey();
}

void MapView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Repaints so the focus ring appears or disappears.
  update();
}

void MapView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

bool MapView::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::NativeGesture:
      return nativeGesture(static_cast<QNativeGestureEvent*>(event));
    case QEvent::Gesture:
      return gesture(static_cast<QGestureEvent*>(event));
    case QEvent::ToolTip:
      return toolTip(static_cast<QHelpEvent*>(event));
    default:
      return QWidget::event(event);
  }
}

bool MapView::nativeGesture(QNativeGestureEvent* event) {
  if (event->gestureType() != Qt::ZoomNativeGesture) {
    return QWidget::event(event);
  }
  // The value is the change of scale since the last event: 0.1 means 10 % larger.
  const double factor = 1 + event->value();
  // log2 turns a scale change into zoom levels (each level doubles the scale): a value of 0.1
  // gives log2(1.1), about 0.14 levels. A factor of zero or less has no logarithm and is skipped.
  if (factor > 0) {
    zoomBy(std::log2(factor), event->position());
    emit movedByPointer();
  }
  event->accept();
  return true;
}

bool MapView::gesture(QGestureEvent* event) {
  auto* pinch = static_cast<QPinchGesture*>(event->gesture(Qt::PinchGesture));
  if (pinch == nullptr) {
    return QWidget::event(event);
  }
  if ((pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) && pinch->scaleFactor() > 0) {
    // The pinch centre is in screen coordinates, so it is mapped into the widget; a scale factor
    // of 2 zooms in one level.
    zoomBy(std::log2(pinch->scaleFactor()), mapFromGlobal(pinch->centerPoint()));
    emit movedByPointer();
  }
  event->accept(pinch);
  return true;
}

QString MapView::accessiblePartLabel(int index) const {
  // index follows markers_ order, not drawing order; at() throws on an index out of range.
  const MapMarker& marker = markers_.at(static_cast<std::size_t>(index));
  return marker.title.isEmpty() ? marker.glyphText : marker.title;
}

QString MapView::accessiblePartDescription(int index) const {
  return markers_.at(static_cast<std::size_t>(index)).subtitle;
}

QRect MapView::accessiblePartRect(int index) const {
  // A linear search, since placedMarkers_ is sorted by layer rather than by source; an empty
  // rectangle is returned when no marker matches.
  for (const PlacedMarker& placed : placedMarkers_) {
    if (placed.source == static_cast<std::size_t>(index)) {
      const QPointF topLeft = nearestView(placed.world) - MapMarkerSprite::tip();
      return QRectF(topLeft, placed.sprite.deviceIndependentSize()).toAlignedRect();
    }
  }
  return {};
}

QString MapView::accessibleDescription() const {
  QStringList names;
  for (int i = 0; i < accessiblePartCount(); ++i) {
    const QString name = accessiblePartLabel(i);
    // Markers with neither a title nor glyph text are left out of the list.
    if (!name.isEmpty()) names << name;
  }
  return names.join(QStringLiteral(", "));
}

bool MapView::toolTip(QHelpEvent* event) {
  const QPointF at = event->pos();
  // The marker drawn last is the one on top.
  for (std::size_t i = placedMarkers_.size(); i-- > 0;) {
    const QImage& image = placedMarkers_[i].sprite;
    const QPointF topLeft = nearestView(placedMarkers_[i].world) - MapMarkerSprite::tip();
    // The hit test uses the sprite's whole rectangle, transparent corners included.
    if (QRectF(topLeft, image.deviceIndependentSize()).contains(at)) {
      const MapMarker& marker = markers_[placedMarkers_[i].source];
      const QString text = marker.subtitle.isEmpty() ? marker.title : marker.title + u'\n' + marker.subtitle;
      if (!text.isEmpty()) {
        QToolTip::showText(event->globalPos(), text, this);
        return true;
      }
      // The topmost hit marker decides; if it has no text, the markers beneath it are not tried.
      break;
    }
  }
  QToolTip::hideText();
  event->ignore();
  return true;
}

// --- drawing ------------------------------------------------------------------------------------

void MapView::drawMap(QPainter& painter) {
  // Antialiasing stays off for the background, grid and tiles so their edges stay sharp, and is on
  // only for circles and markers; the graticule lies under the tiles so it shows wherever a tile
  // is missing.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(rect(), Tamsel::alt());
  drawGraticule(painter);
  drawTiles(painter);
  painter.setRenderHint(QPainter::Antialiasing, true);
  drawCircles(painter);
  drawMarkers(painter);
  painter.setRenderHint(QPainter::Antialiasing, false);
  drawScaleBar(painter);
  drawAttribution(painter);
  drawFocusRing(painter);
}

void MapView::drawGraticule(QPainter& painter) {
  const double scale = Mercator::worldPixels(camera_.zoom);
  double step = kGridSteps.back();
  // Steps are kept while their spacing reaches kGridSpacing: at a scale of 1024, 90° gives 256 px
  // and 45° gives 128 px, but 30° gives about 85 px, so the step is 45°.
  for (double candidate : kGridSteps) {
    if (candidate / 360 * scale < kGridSpacing) {
      break;
    }
    step = candidate;
  }
  painter.setPen(gridPen_);
  const QSizeF view = viewSize();
  const double west = camera_.toWorld({0, 0}, view).x() * 360 - 180;
  const double east = camera_.toWorld({view.width(), 0}, view).x() * 360 - 180;
  const double firstLon = std::ceil(west / step);
  // Lines start at the first multiple of the step at or east of the west edge.
  for (int i = 0; i < kMaxGridLines && (firstLon + i) * step <= east; ++i) {
    const double x = (((firstLon + i) * step + 180) / 360 - camera_.center.x()) * scale + view.width() / 2;
    painter.drawLine(QLineF(x, 0, x, view.height()));
  }
  // The edges are clamped to the world's 0 to 1 range in y, so the latitudes stay within the
  // projection.
  const double top = std::max(0.0, camera_.toWorld({0, 0}, view).y());
  const double bottom = std::min(1.0, camera_.toWorld({0, view.height()}, view).y());
  const double north = Mercator::unproject({0, top}).latitude;
  const double south = Mercator::unproject({0, bottom}).latitude;
  // y grows southward, so latitude lines count up from the first multiple at or north of the south
  // edge.
  const double firstLat = std::ceil(south / step);
  for (int i = 0; i < kMaxGridLines && (firstLat + i) * step <= north; ++i) {
    const double y = camera_.toView(Mercator::project({(firstLat + i) * step, 0}), view).y();
    painter.drawLine(QLineF(0, y, view.width(), y));
  }
}

void MapView::drawTiles(QPainter& painter) {
  if (!tiles_ || !tiles_->isConfigured()) {
    return;
  }
  // Tiles use the rounded zoom, clamped to the source's range; at zoom 3.4 the level-3 tiles are
  // drawn about 1.32 times larger.
  const int z = std::clamp(int(std::lround(camera_.zoom)), 0, MapTileSource::kMaxZoom);
  const int count = 1 << z;
  const QSizeF view = viewSize();
  const QPointF topLeft = camera_.toWorld({0, 0}, view);
  const QPointF bottomRight = camera_.toWorld({view.width(), view.height()}, view);
  // x is left unclamped so a view across the antimeridian asks for indices below 0 or past count.
  const int firstX = int(std::floor(topLeft.x() * count));
  const int lastX = int(std::floor(bottomRight.x() * count));
  // y is clamped, since the world does not repeat vertically.
  const int firstY = std::max(0, int(std::floor(topLeft.y() * count)));
  const int lastY = std::min(count - 1, int(std::floor(bottomRight.y() * count)));
  const bool exact = std::abs(camera_.zoom - z) < 1e-9;
  // Smoothing is needed only when tiles are scaled, that is, at a fractional zoom.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
  for (int ty = firstY; ty <= lastY; ++ty) {
    for (int tx = firstX; tx <= lastX; ++tx) {
      // The index wraps into range: with count 8, tile −1 becomes ((−1 % 8) + 8) % 8 = 7.
      const QImage* image = tiles_->tile(z, ((tx % count) + count) % count, ty);
      if (image == nullptr) {
        continue;
      }
      // Edges are rounded to whole pixels so neighbouring tiles meet without seams.
      const QPointF a = camera_.toView({double(tx) / count, double(ty) / count}, view);
      const QPointF b = camera_.toView({double(tx + 1) / count, double(ty + 1) / count}, view);
      const QRectF target(QPointF(std::round(a.x()), std::round(a.y())), QPointF(std::round(b.x()), std::round(b.y())));
      painter.drawImage(target, *image);
    }
  }
}

void MapView::drawCircles(QPainter& painter) {
  const double scale = Mercator::worldPixels(camera_.zoom);
  const QRectF bounds = rect();
  // A non-const reference, because each circle's cached sprite and radius are updated here.
  for (PlacedCircle& circle : placedCircles_) {
    const QPointF c = nearestView(circle.world);
    const double r = circle.radius * scale;
    // Circles under half a pixel, or whose bounding box lies wholly outside the view, are skipped.
    if (r < 0.5 || c.x() + r < bounds.left() || c.x() - r > bounds.right() || c.y() + r < bounds.top() ||
        c.y() - r > bounds.bottom()) {
      continue;
    }
    if (r > kMaxCircleSpriteRadius) {
      // Larger than any picture worth keeping: drawn as a shape, clipped to the view.
      painter.setPen(circle.pen);
      painter.setBrush(circle.brush);
      painter.drawEllipse(c, r, r);
      continue;
    }
    // The sprite is rebuilt only when the pixel radius changes, as on zoom; a pan reuses it.
    if (r != circle.spriteRadius) {
      circle.sprite = circleSprite(circle, r);
      circle.spriteRadius = r;
    }
    const QSizeF size = circle.sprite.deviceIndependentSize();
    painter.drawImage(c - QPointF(size.width() / 2, size.height() / 2), circle.sprite);
  }
}

const QImage& MapView::circleSprite(const PlacedCircle& circle, double radius) {
  // The radius is rounded to quarter pixels: 10.37 becomes 41 quarters and is drawn at 10.25.
  const int quarters = int(std::lround(radius * 4));
  // The key holds the fill and stroke RGBA, the stroke width in hundredths of a pixel (0 without a
  // pen), and the quartered radius.
  const CircleLook look{circle.brush.color().rgba(), circle.pen.color().rgba(),
                        circle.pen.style() == Qt::NoPen ? 0 : int(std::lround(circle.pen.widthF() * 100)), quarters};
  if (auto found = circleSprites_.find(look); found != circleSprites_.end()) {
    return found->second;
  }
  if (circleSprites_.size() >= std::size_t(kMaxSprites)) {
    circleSprites_.clear();
  }
  const qreal r = quarters / 4.0;
  const qreal dpr = devicePixelRatioF();
  // An odd number of pixels across, so the centre falls on the middle of a pixel.
  const int side = 2 * int(std::ceil(r + circle.pen.widthF())) + 3;
  QImage image(int(std::ceil(side * dpr)), int(std::ceil(side * dpr)), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(circle.pen);
  painter.setBrush(circle.brush);
  painter.drawEllipse(QPointF(side / 2.0, side / 2.0), r, r);
  painter.end();
  // A std::map keeps this reference valid until the cache is cleared; drawCircles copies the image
  // at once.
  return circleSprites_.emplace(look, std::move(image)).first->second;
}

void MapView::drawMarkers(QPainter& painter) {
  const QPointF tip = MapMarkerSprite::tip();
  // The bounds grow by the marker's height, so a point just off the edge whose balloon reaches
  // into view is still drawn.
  const QRectF bounds = QRectF(rect()).adjusted(-MapMarkerSprite::kHeight, -MapMarkerSprite::kHeight,
                                                MapMarkerSprite::kHeight, MapMarkerSprite::kHeight);
  for (const PlacedMarker& marker : placedMarkers_) {
    const QPointF at = nearestView(marker.world);
    if (!bounds.contains(at)) {
      continue;
    }
    // Subtracting the tip offset puts the balloon's tip on the point.
    painter.drawImage(at - tip, marker.sprite);
  }
}

void MapView::drawScaleBar(QPainter& painter) {
  // Metres per pixel are taken at the centre's latitude, so the bar is true only there.
  const double metersPerPixel = Mercator::metersPerPixel(Mercator::unproject(camera_.center).latitude, camera_.zoom);
  // At 3.47 m/px the limit is 347 m, which rounds to 200 m, giving a bar of about 57.6 px.
  const double meters = roundDistance(metersPerPixel * kScaleBarMaxWidth);
  // The label image is rebuilt only when the round distance changes or none has been made yet.
  if (meters != scaleMeters_ || scaleLabel_.isNull()) {
    scaleMeters_ = meters;
    scaleLabel_ = textPlate(distanceText(meters), 200, panelShade_, devicePixelRatioF(), false);
  }
  // The width is recomputed on every paint, since metres per pixel change continuously while the
  // label does not.
  scalePixels_ = meters / metersPerPixel;
  const QSizeF label = scaleLabel_.deviceIndependentSize();
  const qreal left = kScaleBarInset;
  const qreal barY = height() - kScaleBarInset;
  // The panel is at least as wide as the label, even when the bar is shorter.
  const qreal width = std::max<qreal>(scalePixels_, label.width());
  painter.fillRect(QRectF(left - 6, barY - label.height() - 10, width + 12, label.height() + 14), panelShade_);
  painter.drawImage(QPointF(left, barY - label.height() - 6), scaleLabel_);
  const QColor& ink = Tamsel::inkSoft();
  // A 2 px bar with a 6 px tick at each end.
  painter.fillRect(QRectF(left, barY - 1, scalePixels_, 2), ink);
  painter.fillRect(QRectF(left, barY - 5, 2, 6), ink);
  painter.fillRect(QRectF(left + scalePixels_ - 2, barY - 5, 2, 6), ink);
}

void MapView::drawAttribution(QPainter& painter) {
  if (!tiles_ || !tiles_->isConfigured() || tiles_->attribution().isEmpty()) {
    return;
  }
  // The elided plate depends on the width, so a resize rebuilds it.
  if (attributionWidth_ != width() || attribution_.isNull()) {
    attributionWidth_ = width();
    // The scale bar keeps the bottom-left corner.
    const qreal room = std::max<qreal>(40, width() - kScaleBarMaxWidth - 3 * kScaleBarInset - 16);
    attribution_ = textPlate(tiles_->attribution(), room, panelShade_, devicePixelRatioF(), true);
  }
  const QSizeF size = attribution_.deviceIndependentSize();
  painter.drawImage(QPointF(width() - size.width(), height() - size.height()), attribution_);
}

void MapView::drawFocusRing(QPainter& painter) {
  if (!TamselFocus::showsRing(*this)) {
    return;
  }
  // The kit's ring for a square corner, drawn as strips rather than a stroked outline so a
  // focused map pans without allocating: the accent band along the inside of the edge and the
  // light line inside it that lets it read over dark tiles.
  const qreal w = width();
  const qreal h = height();
  const qreal b = kRingBand;
  // Four accent strips along the edges, overlapping at the corners.
  painter.fillRect(QRectF(0, 0, w, b), ringColor_);
  painter.fillRect(QRectF(0, h - b, w, b), ringColor_);
  painter.fillRect(QRectF(0, 0, b, h), ringColor_);
  painter.fillRect(QRectF(w - b, 0, b, h), ringColor_);
  // Four one-pixel halo lines just inside the band.
  painter.fillRect(QRectF(b, b, w - 2 * b, 1), haloColor_);
  painter.fillRect(QRectF(b, h - b - 1, w - 2 * b, 1), haloColor_);
  painter.fillRect(QRectF(b, b, 1, h - 2 * b), haloColor_);
  painter.fillRect(QRectF(w - b - 1, b, 1, h - 2 * b), haloColor_);
}

}  // namespace pelmora
