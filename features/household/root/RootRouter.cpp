/*
 * Attaches and detaches the root's three children, landing, main and join, each kept in its own
 * ChildRoute slot. Every routeTo call gives the slot two steps: a build step, which makes the
 * child through its builder with the root interactor as listener, and a show step, which hands the
 * child's view to the root view controller. Every routeAway gives a remove step. routeToMain is
 * the only one that returns something: the attached main unit's actionable item, or null.
 */
#include "features/household/root/RootRouter.h"

namespace pelmora {

RootRouter::RootRouter(std::shared_ptr<RootInteractable> interactor, std::shared_ptr<RootViewControllable> view,
                       std::shared_ptr<LandingBuildable> landingBuilder, std::shared_ptr<MainBuildable> mainBuilder,
                       std::shared_ptr<JoinFamilyBuildable> joinBuilder)
    : LaunchRouter(std::move(interactor), std::move(view)),
      landingBuilder_(std::move(landingBuilder)),
      mainBuilder_(std::move(mainBuilder)),
      joinBuilder_(std::move(joinBuilder)) {}

void RootRouter::routeToLanding(const std::string& notice) {
  landing_.routeTo(
      *this, [this, notice] { return landingBuilder_->build(interactor(), notice); },
      [this](LandingRouting& child) {
        // dynamic_pointer_cast gives null if the child's view is not a landing view, and
        // showLanding then receives null.
        viewController()->showLanding(std::dynamic_pointer_cast<LandingViewControllable>(child.viewControllable()));
      });
}

void RootRouter::routeAwayFromLanding() {
  landing_.routeAway(*this, [this] { viewController()->removeLanding(); });
}

std::shared_ptr<MainActionableItem> RootRouter::routeToMain() {
  main_.routeTo(
      *this, [this] { return mainBuilder_->build(interactor()); },
      [this](MainRouting& child) {
        viewController()->showMain(std::dynamic_pointer_cast<MainViewControllable>(child.viewControllable()));
      });
  // Nothing when the new unit was already taken down again while it was being attached.
  const auto& main = main_.child();
  // The result is also null when the child's interactable is not a MainActionableItem.
  return main ? std::dynamic_pointer_cast<MainActionableItem>(main->interactable()) : nullptr;
}

void RootRouter::routeAwayFromMain() {
  main_.routeAway(*this, [this] { viewController()->removeMain(); });
}

void RootRouter::routeToJoin(const RefusedInvite& refused) {
  join_.routeTo(
      *this, [this, refused] { return joinBuilder_->build(interactor(), refused); },
      [this](JoinFamilyRouting& child) { viewController()->showJoin(child.joinFamilyViewControllable()); });
}

void RootRouter::routeAwayFromJoin() {
  join_.routeAway(*this, [this] { viewController()->removeJoin(); });
}

}  // namespace pelmora
