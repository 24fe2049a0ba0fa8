/*
 * Builds the home map widget: a MapView fills it, and a frame overlay and a column of two round
 * buttons sit above it at the top right. update turns members and places into markers and circles
 * through the static markersFor and circlesFor, then asks the map to show its annotations. The
 * buttons call onCenterMe and onFitAll, which the owner sets after construction.
 */
#include "desktop/screens/home/FamilyMapView.h"

#include "desktop/kit/SymbolImages.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/map/MapView.h"
#include "desktop/screens/home/MapFrame.h"
#include "desktop/screens/shared/ActionHint.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <optional>

namespace pelmora {
namespace {

// Layer carried by member markers; place markers leave that field at its default.
constexpr int kMemberLayer = 1;

// An invalid position gives nullopt, and each caller skips that one entry instead of handing a bad
// coordinate to the map.
std::optional<GeoCoordinate> checked(double latitude, double longitude) {
  const GeoCoordinate coordinate{latitude, longitude};
  if (!isValidCoordinate(coordinate)) return std::nullopt;
  return coordinate;
}

}  // namespace

NavCircleButton::NavCircleButton(const QString& symbol, std::function<void()> action, QWidget* parent)
    : NavControl(symbol, std::move(action), parent), symbol_(symbol) {
  setObjectName("map." + symbol);
  setFixedSize(kSide, kSide);
  setCursor(Qt::PointingHandCursor);
}

// The disc is inset half a pixel so the 1 px border falls inside the widget and is not clipped at
// its edges.
void NavCircleButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(Tamsel::line(), 1));
  painter.setBrush(Tamsel::panel());
  painter.drawEllipse(disc);
  const SymbolStyle style{14, QFont::DemiBold, Tamsel::link()};
  const QPixmap image = SymbolImages::pixmap(symbol_, style, devicePixelRatioF());
  // With no image for the symbol, only the disc and the focus ring are drawn.
  if (!image.isNull()) {
    // This is the logical size used for centring. For example, 28×28 pixels at ratio 2 gives
    // 14×14, drawn at ((34 − 14) / 2, (34 − 14) / 2) = (10, 10).
    const QSizeF size = QSizeF(image.size()) / image.devicePixelRatio();
    painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), image);
  }
  TamselFocus::paintRingIfFocused(painter, *this, QRectF(rect()), kSide / 2.0);
}

FamilyMapView::FamilyMapView(QWidget* parent)
    : QWidget(parent), map_(new MapView(this)), frame_(new MapFrame(this)), buttons_(new QWidget(this)) {
  setObjectName("home.map");
  map_->setObjectName("home.map.view");
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(map_);

  // The buttons keep these lambdas, so each one checks that the view still exists and that its
  // callback has been set before calling it.
  QPointer<FamilyMapView> self(this);
  auto* centerMe = new NavCircleButton(
      "location.fill",
      [self] {
        if (self && self->onCenterMe) self->onCenterMe();
      },
      buttons_);
  auto* fitAll = new NavCircleButton(
      "person.2.fill",
      [self] {
        if (self && self->onFitAll) self->onFitAll();
      },
      buttons_);
  describeAction(centerMe, "Show my location");
  describeAction(fitAll, "Show everyone");
  auto* column = new QVBoxLayout(buttons_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(centerMe);
  column->addWidget(fitAll);
  // Gives the column its size now, because resizeEvent places it by its width.
  buttons_->adjustSize();
  // The map came first through the layout, so the frame is raised above it and the buttons above
  // both.
  frame_->raise();
  buttons_->raise();
}

void FamilyMapView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  frame_->setGeometry(rect());
  // The column sits 12 px from the top and right edges. For example, a width of 600 with a 34 px
  // column puts it at x = 554.
  buttons_->move(width() - 12 - buttons_->width(), 12);
}

MapCircle FamilyMapView::placeCircle(const GeoCoordinate& center, double radiusMeters) {
  return MapCircle{center, radiusMeters, TamselShade::withAlpha(Tamsel::link(), 0.12),
                   TamselShade::withAlpha(Tamsel::link(), 0.5), 1.5};
}

std::vector<MapMarker> FamilyMapView::markersFor(const std::vector<HouseholdMember>& members,
                                                 const std::vector<Place>& places) {
  std::vector<MapMarker> markers;
  // This is an upper bound; entries skipped for bad coordinates leave capacity unused.
  markers.reserve(members.size() + places.size());
  for (const HouseholdMember& member : members) {
    const auto at = checked(member.latitude, member.longitude);
    if (!at) continue;
    // People are drawn above places: a household at home would otherwise vanish under its pins.
    markers.push_back(MapMarker{*at, QString::fromStdString(member.initial), QString(), Tamsel::avatarBot(),
                                QString::fromStdString(member.name), QString::fromStdString(member.status),
                                kMemberLayer});
  }
  for (const Place& place : places) {
    const auto at = checked(place.latitude, place.longitude);
    if (!at) continue;
    markers.push_back(
        MapMarker{*at, QString(), "mappin", Tamsel::link(), QString::fromStdString(place.name), QString()});
  }
  return markers;
}

std::vector<MapCircle> FamilyMapView::circlesFor(const std::vector<Place>& places) {
  std::vector<MapCircle> circles;
  circles.reserve(places.size());
  for (const Place& place : places) {
    const auto at = checked(place.latitude, place.longitude);
    if (!at) continue;
    circles.push_back(placeCircle(*at, static_cast<double>(place.radiusMeters)));
  }
  return circles;
}

void FamilyMapView::update(const std::vector<HouseholdMember>& members, const std::vector<Place>& places) {
  map_->setMarkers(markersFor(members, places));
  map_->setCircles(circlesFor(places));
  // The desktop knows no position of its own, so with nothing to show the region stays as it is.
  map_->showAnnotations();
}

}  // namespace pelmora
