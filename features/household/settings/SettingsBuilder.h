/*
 * Declares the settings component and builder. The component is both the settings unit's scope and
 * the dependency handed to its household and places children. It answers their dependency calls
 * from fields filled at construction, and it must live in a shared_ptr for their builders to be
 * made.
 */
#pragma once

#include "features/household/settings/SettingsContracts.h"

#include <memory>

namespace pelmora {

class SettingsComponent : public Component<SettingsDependency>,
                          public HouseholdDependency,
                          public ManagePlacesDependency,
                          public std::enable_shared_from_this<SettingsComponent> {
 public:
  explicit SettingsComponent(std::shared_ptr<SettingsDependency> dependency);

  const std::shared_ptr<SettingsViewFactory>& viewFactory() const { return viewFactory_; }
  const std::shared_ptr<SessionManagerInterface>& sessionManager() const { return sessionManager_; }
  const std::shared_ptr<CrashDetectionServiceInterface>& crashDetectionService() const {
    return crashDetectionService_;
  }
  // These two are kept only to hand to the children; the settings interactor gets neither.
  std::shared_ptr<LocationServiceInterface> locationService() const override { return locationService_; }
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override { return authenticatedApiClient_; }
  // Asked of the settings view factory on every call.
  std::shared_ptr<HouseholdViewFactory> householdViewFactory() const override;
  std::shared_ptr<ManagePlacesViewFactory> managePlacesViewFactory() const override;
  // Each call makes a new builder and hands it this component as a shared pointer.
  std::shared_ptr<HouseholdBuildable> householdBuilder();
  std::shared_ptr<ManagePlacesBuildable> managePlacesBuilder();

 private:
  std::shared_ptr<SettingsViewFactory> viewFactory_;
  std::shared_ptr<SessionManagerInterface> sessionManager_;
  std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService_;
  std::shared_ptr<LocationServiceInterface> locationService_;
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient_;
};

class SettingsBuilder final : public Builder<SettingsDependency>, public SettingsBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<SettingsRouting> build(std::weak_ptr<SettingsListener> listener) override;
};

}  // namespace pelmora
