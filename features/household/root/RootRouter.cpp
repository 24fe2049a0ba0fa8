#include "features/household/root/RootRouter.h"

namespace pelmora {

RootRouter::RootRouter(std::shared_ptr<RootInteractable> interactor, std::shared_ptr<RootViewControllable> view,
                       std::shared_ptr<LandingBuildable> landingBuilder, std::shared_ptr<MainBuildable> mainBuilder)
    : LaunchRouter(std::move(interactor), std::move(view)),
      landingBuilder_(std::move(landingBuilder)),
      mainBuilder_(std::move(mainBuilder)) {}

void RootRouter::routeToLanding() {
  if (landing_) return;
  landing_ = landingBuilder_->build(interactor());
  viewController()->showLanding(std::dynamic_pointer_cast<LandingViewControllable>(landing_->viewControllable()));
  attachChild(landing_);
}

void RootRouter::routeAwayFromLanding() {
  if (!landing_) return;
  auto landing = std::move(landing_);
  landing_.reset();
  detachChild(landing);
  viewController()->removeLanding();
}

std::shared_ptr<MainActionableItem> RootRouter::routeToMain() {
  if (!main_) {
    main_ = mainBuilder_->build(interactor());
    viewController()->showMain(std::dynamic_pointer_cast<MainViewControllable>(main_->viewControllable()));
    attachChild(main_);
  }
  // Nothing when the new unit was already taken down again while it was being attached.
  return main_ ? std::dynamic_pointer_cast<MainActionableItem>(main_->interactable()) : nullptr;
}

void RootRouter::routeAwayFromMain() {
  if (!main_) return;
  auto main = std::move(main_);
  main_.reset();
  detachChild(main);
  viewController()->removeMain();
}

}  // namespace pelmora
