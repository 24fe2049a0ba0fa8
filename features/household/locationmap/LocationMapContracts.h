/*
 * Declares the location map contracts. Household data flows from the location service to the
 * interactor, then through presentHousehold into the presenter, which renders a
 * LocationMapViewModel. The view delegate has only lifecycle calls, and the listener and
 * presentable listener are empty because the map sends nothing back. Routing exposes the view
 * controllable so a parent can embed the map.
 */
#pragma once

#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/location/Household.h"
#include "services/location/LocationServiceInterface.h"
#include "services/values/Record.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {

// The household on a full-screen map.
struct LocationMapViewModel {
  // The presenter copies these from each Household, replacing all three lists on every update.
  std::vector<HouseholdMember> members;
  std::vector<Place> places;
  std::vector<LocationAlert> alerts;

  PELMORA_RECORD(LocationMapViewModel, members, places, alerts)
};

class LocationMapViewDelegate {
 public:
  virtual ~LocationMapViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
};

class LocationMapViewable : public virtual ViewControllable {
 public:
  // Held weakly by the view.
  virtual std::shared_ptr<LocationMapViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<LocationMapViewDelegate> delegate) = 0;
  // Receives the presenter's whole model each time, not a change set.
  virtual void renderLocationMap(const LocationMapViewModel& viewModel) = 0;
};

class LocationMapViewControllable : public virtual ViewControllable {};

// Both bases inherit ViewControllable virtually, so a LocationMapView has a single
// ViewControllable subobject.
class LocationMapView : public virtual LocationMapViewable, public virtual LocationMapViewControllable {};

class LocationMapViewFactory {
 public:
  virtual ~LocationMapViewFactory() = default;
  virtual std::shared_ptr<LocationMapView> create() = 0;
};

class LocationMapDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<LocationMapViewFactory> locationMapViewFactory() const = 0;
  virtual std::shared_ptr<LocationServiceInterface> locationService() const = 0;
};

class LocationMapRouting : public virtual ViewableRouting {
 public:
  // Returns the router's own view controller so a parent can embed the map.
  virtual std::shared_ptr<LocationMapViewControllable> locationMapViewControllable() const = 0;
};

class LocationMapInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<LocationMapRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<LocationMapRouting> router) = 0;
};

// The map reports nothing to its parent.
class LocationMapListener {
 public:
  virtual ~LocationMapListener() = default;
};

class LocationMapPresentable : public virtual Presentable {
 public:
  // Called by the interactor for each household the service emits.
  virtual void presentHousehold(const Household& household) = 0;
};

class LocationMapPresentableListener {
 public:
  // Empty because the map view sends no user actions.
  virtual ~LocationMapPresentableListener() = default;
};

class LocationMapBuildable {
 public:
  virtual ~LocationMapBuildable() = default;
  virtual std::shared_ptr<LocationMapRouting> build(std::weak_ptr<LocationMapListener> listener) = 0;
};

}  // namespace pelmora
