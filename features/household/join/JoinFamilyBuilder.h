/*
 * Declares the join page's component, which holds what the unit needs, and the page's builder.
 */
#pragma once

#include "features/household/join/HouseholdContents.h"
#include "features/household/join/JoinFamilyContracts.h"

#include <memory>

namespace pelmora {

class JoinFamilyComponent : public Component<JoinFamilyDependency> {
 public:
  explicit JoinFamilyComponent(std::shared_ptr<JoinFamilyDependency> dependency);
  const std::shared_ptr<JoinFamilyViewFactory>& viewFactory() const { return viewFactory_; }
  const std::shared_ptr<FamilyServiceInterface>& familyService() const { return familyService_; }
  const std::shared_ptr<HouseholdContentsInterface>& contents() const { return contents_; }

 private:
  std::shared_ptr<JoinFamilyViewFactory> viewFactory_;
  std::shared_ptr<FamilyServiceInterface> familyService_;
  // Must stay declared after familyService_, because the constructor builds it from that member.
  std::shared_ptr<HouseholdContentsInterface> contents_;
};

class JoinFamilyBuilder final : public Builder<JoinFamilyDependency>, public JoinFamilyBuildable {
 public:
  using Builder::Builder;
  using JoinFamilyBuildable::build;
  // Makes a fresh component on each call; the one-argument build, brought in by the using
  // declaration, calls this with no refused invite.
  std::shared_ptr<JoinFamilyRouting> build(std::weak_ptr<JoinFamilyListener> listener,
                                           std::optional<RefusedInvite> refused) override;
};

}  // namespace pelmora
