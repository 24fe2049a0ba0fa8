#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/map/MapAnnotations.h"
#include "services/location/HouseholdMember.h"
#include "services/location/Place.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace pelmora {

class MapView;

// A round button over the map: one symbol on a panel-coloured disc. It acts on the press, like the
// navigation bar's controls, and from the keyboard on Space or Return.
class NavCircleButton final : public NavControl {
  Q_OBJECT

 public:
  static constexpr int kSide = 34;

  NavCircleButton(const QString& symbol, std::function<void()> action, QWidget* parent = nullptr);

  const QString& symbol() const { return symbol_; }
  QSize sizeHint() const override { return {kSide, kSide}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString symbol_;
};

// The home screen's map: one marker per member, one marker and one translucent circle per place,
// framed to show them all on every update, with the centre-on-me and fit-all buttons at its top
// right. Positions are checked before they reach the map: a member or place with a bad coordinate
// is left out on its own.
class FamilyMapView final : public QWidget {
  Q_OBJECT

 public:
  explicit FamilyMapView(QWidget* parent = nullptr);

  // Replaces every marker and circle, then frames them all.
  void update(const std::vector<HouseholdMember>& members, const std::vector<Place>& places);
  using QWidget::update;

  std::function<void()> onCenterMe;
  std::function<void()> onFitAll;

  MapView* map() const { return map_; }

  // What an update puts on the map; a bad coordinate gives nothing.
  static std::vector<MapMarker> markersFor(const std::vector<HouseholdMember>& members,
                                           const std::vector<Place>& places);
  static std::vector<MapCircle> circlesFor(const std::vector<Place>& places);
  static MapCircle placeCircle(const GeoCoordinate& center, double radiusMeters);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  MapView* map_;
  QWidget* frame_;
  QWidget* buttons_;
};

}  // namespace pelmora
