/*
 * Declares the invite child's builder and its component, which keeps the two things the child
 * takes from its dependency: the view factory and the family service.
 */
#pragma once

#include "features/household/invite/FamilyInviteContracts.h"

#include <memory>

namespace pelmora {

class FamilyInviteComponent : public Component<FamilyInviteDependency> {
 public:
  explicit FamilyInviteComponent(std::shared_ptr<FamilyInviteDependency> dependency);
  const std::shared_ptr<FamilyInviteViewFactory>& viewFactory() const { return viewFactory_; }
  // Read once in the constructor and returned by reference, so callers get the component's own
  // pointer.
  const std::shared_ptr<FamilyServiceInterface>& familyService() const { return familyService_; }

 private:
  std::shared_ptr<FamilyInviteViewFactory> viewFactory_;
  std::shared_ptr<FamilyServiceInterface> familyService_;
};

class FamilyInviteBuilder final : public Builder<FamilyInviteDependency>, public FamilyInviteBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<FamilyInviteRouting> build(std::weak_ptr<FamilyInviteListener> listener) override;
};

}  // namespace pelmora
