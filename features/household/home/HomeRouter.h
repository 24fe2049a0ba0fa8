/*
 * Declares the home router. It keeps the builders for its three children and one ChildRoute slot
 * per child, and implements HomeRouting on top of the generic viewable router that holds the home
 * interactor and view.
 */
#pragma once

#include "features/household/home/HomeContracts.h"
#include "features/support/ChildRoute.h"
#include "ribs/Router.h"

#include <memory>

namespace pelmora {

class HomeRouter final : public ViewableRouter<HomeInteractable, HomeViewControllable>, public HomeRouting {
 public:
  HomeRouter(std::shared_ptr<HomeInteractable> interactor, std::shared_ptr<HomeViewControllable> view,
             std::shared_ptr<SampleDetailBuildable> sampleDetailBuilder,
             std::shared_ptr<LocationMapBuildable> locationMapBuilder,
             std::shared_ptr<SettingsBuildable> settingsBuilder);

  // Hands out the same view the router was built with, so the parent can place it on screen.
  std::shared_ptr<HomeViewControllable> homeViewControllable() const override { return viewController(); }

  void routeToDetail() override;
  void routeAwayFromDetail() override;
  void routeToLocationMap() override;
  void routeAwayFromLocationMap() override;
  void routeToSettings() override;
  void routeAwayFromSettings() override;
  void routeToSystemSettings() override;

 private:
  std::shared_ptr<SampleDetailBuildable> sampleDetailBuilder_;
  std::shared_ptr<LocationMapBuildable> locationMapBuilder_;
  std::shared_ptr<SettingsBuildable> settingsBuilder_;
  // One slot per child kind; each slot is driven only by its own routeTo and routeAway pair in
  // HomeRouter.cpp.
  ChildRoute<SampleDetailRouting> detail_;
  ChildRoute<LocationMapRouting> locationMap_;
  ChildRoute<SettingsRouting> settings_;
};

}  // namespace pelmora
