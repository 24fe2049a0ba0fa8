/*
 * Turns each details route into one tab: it builds a tab unit for the item and kind, adds that
 * unit's view to the page, then attaches it as a child.
 */
#pragma once

#include "features/planner/details/DetailsContracts.h"
#include "ribs/Router.h"

namespace pelmora {

// Builds one tab unit per tab and keeps them attached until the page is torn down.
class DetailsRouter final : public ViewableRouter<DetailsInteractable, DetailsViewControllable>, public DetailsRouting {
 public:
  DetailsRouter(std::shared_ptr<DetailsInteractable> interactor, std::shared_ptr<DetailsViewControllable> view,
                std::shared_ptr<DetailTabBuildable> detailTabBuilder)
      : ViewableRouter(std::move(interactor), std::move(view)), detailTabBuilder_(std::move(detailTabBuilder)) {}

  void routeToOverview(const Item& item) override { routeToTab(item, DetailTabKind::OVERVIEW); }
  void routeToPerformance(const Item& item) override { routeToTab(item, DetailTabKind::PERFORMANCE); }

 private:
  void routeToTab(const Item& item, DetailTabKind kind) {
    auto tab = detailTabBuilder_->build(item, kind);
    // The key given here is the one the view later reports through didSelectTab, so it must be
    // detailTabKey(kind) for the presenter to map it back.
    viewController()->addTab(std::string(detailTabKey(kind)), std::string(detailTabTitle(kind)),
                             tab->detailTabViewControllable());
    attachChild(tab);
  }

  std::shared_ptr<DetailTabBuildable> detailTabBuilder_;
};

}  // namespace pelmora
