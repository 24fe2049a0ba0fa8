/*
 * Declares the household unit's builder and the component that serves it. The component forwards
 * the parent's view factory and API client and owns the household's family service. It also makes
 * the two child builders, handing each one the component itself as its dependency.
 */
#pragma once

#include "features/household/household/HouseholdContracts.h"

#include <memory>

namespace pelmora {

// Each household page has its own household service, shared with its invite and join children.
class HouseholdComponent : public Component<HouseholdDependency>,
                           public FamilyInviteDependency,
                           public JoinFamilyDependency,
                           public std::enable_shared_from_this<HouseholdComponent> {
 public:
  explicit HouseholdComponent(std::shared_ptr<HouseholdDependency> dependency);

  // Taken once from the dependency in the constructor, not read again on each call.
  const std::shared_ptr<HouseholdViewFactory>& viewFactory() const { return viewFactory_; }
  std::shared_ptr<FamilyServiceInterface> familyService() const override { return familyService_; }
  std::shared_ptr<FamilyInviteViewFactory> familyInviteViewFactory() const override;
  std::shared_ptr<JoinFamilyViewFactory> joinFamilyViewFactory() const override;
  // Passed straight through to the parent dependency, unlike the view factory and service, which
  // are kept in fields.
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override {
    return dependency()->authenticatedApiClient();
  }
  // Each call makes a new builder.
  std::shared_ptr<FamilyInviteBuildable> inviteBuilder();
  std::shared_ptr<JoinFamilyBuildable> joinBuilder();

 private:
  std::shared_ptr<HouseholdViewFactory> viewFactory_;
  std::shared_ptr<FamilyServiceInterface> familyService_;
};

class HouseholdBuilder final : public Builder<HouseholdDependency>, public HouseholdBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<HouseholdRouting> build(std::weak_ptr<HouseholdListener> listener) override;
};

}  // namespace pelmora
