/*
 * Declares the contracts of the invite child. The view reports close and retry taps to its
 * delegate, and the presenter turns them into calls on the interactor. The interactor asks the
 * family service for an invite and feeds the result to the presenter. Finishing is reported to the
 * listener, which for the household page is the household interactor.
 */
#pragma once

#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/household/Family.h"
#include "services/household/FamilyServiceInterface.h"
#include "services/values/Record.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// A fresh invitation: its code, the join link made from it and a fixed expiry label.
struct FamilyInviteViewModel {
  std::string code;
  std::string link;
  std::string expiresLabel;
  // True while an invite is being created.
  bool isLoading = false;
  // Holds the failure text when creating an invite failed.
  std::optional<std::string> errorMessage;

  PELMORA_RECORD(FamilyInviteViewModel, code, link, expiresLabel, isLoading, errorMessage)
};

class FamilyInviteViewDelegate {
 public:
  virtual ~FamilyInviteViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  // Leads through the interactor to FamilyInviteListener::didFinishInvite.
  virtual void didTapClose() = 0;
  // Asks for a brand-new invite; the interactor runs the same creation as on activation.
  virtual void didTapRetry() = 0;
};

class FamilyInviteViewable : public virtual ViewControllable {
 public:
  // Held weakly by the view.
  virtual std::shared_ptr<FamilyInviteViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<FamilyInviteViewDelegate> delegate) = 0;
  virtual void renderFamilyInvite(const FamilyInviteViewModel& viewModel) = 0;
};

// Has no methods of its own, since the invite child places no child views.
class FamilyInviteViewControllable : public virtual ViewControllable {};

class FamilyInviteView : public virtual FamilyInviteViewable, public virtual FamilyInviteViewControllable {};

class FamilyInviteViewFactory {
 public:
  virtual ~FamilyInviteViewFactory() = default;
  virtual std::shared_ptr<FamilyInviteView> create() = 0;
};

class FamilyInviteDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<FamilyInviteViewFactory> familyInviteViewFactory() const = 0;
  // Provided by the household component, so the invite is created through the household's service.
  virtual std::shared_ptr<FamilyServiceInterface> familyService() const = 0;
};

class FamilyInviteRouting : public virtual ViewableRouting {
 public:
  virtual std::shared_ptr<FamilyInviteViewControllable> familyInviteViewControllable() const = 0;
};

class FamilyInviteInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<FamilyInviteRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<FamilyInviteRouting> router) = 0;
};

class FamilyInviteListener {
 public:
  virtual ~FamilyInviteListener() = default;
  // The child's only report back, sent when the user closes it.
  virtual void didFinishInvite(FamilyInviteInteractable& interactor) = 0;
};

// There is no hideLoading here: the interactor calls presentLoading, then either present or
// presentError.
class FamilyInvitePresentable : public virtual Presentable {
 public:
  virtual void presentLoading() = 0;
  virtual void present(const FamilyInvite& invite) = 0;
  virtual void presentError(const std::string& message) = 0;
};

class FamilyInvitePresentableListener {
 public:
  virtual ~FamilyInvitePresentableListener() = default;
  virtual void close() = 0;
  virtual void retry() = 0;
};

class FamilyInviteBuildable {
 public:
  virtual ~FamilyInviteBuildable() = default;
  virtual std::shared_ptr<FamilyInviteRouting> build(std::weak_ptr<FamilyInviteListener> listener) = 0;
};

}  // namespace pelmora
