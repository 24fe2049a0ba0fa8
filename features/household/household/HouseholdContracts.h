/*
 * Declares the contracts of the household page: its view models, the view and presenter
 * interfaces, the router and interactor interfaces, and the listener the parent implements. Taps
 * flow from the view to its delegate (the presenter), and from there to the presentable listener
 * (the interactor). The interactor either calls the presenter back with results or asks the router
 * to show and hide the invite and join children. Because the interactable also implements both
 * children's listener interfaces, the household interactor is the one that hears the children
 * finish.
 */
#pragma once

#include "features/household/invite/FamilyInviteContracts.h"
#include "features/household/join/JoinFamilyContracts.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/api/ApiClients.h"
#include "services/household/Family.h"
#include "services/values/Record.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// One member of the household page.
struct HouseholdMemberRow {
  std::string userId;
  std::string name;
  std::string roleLabel;
  // True only when the member's role matched the owner role exactly; the presenter sets roleLabel
  // from this same flag.
  bool isOwner = false;
  // Marks the signed-in user's row, whose name the presenter has already given the " (you)"
  // suffix.
  bool isYou = false;

  PELMORA_RECORD(HouseholdMemberRow, userId, name, roleLabel, isOwner, isYou)
};

// Everything the household page draws. The presenter builds each new model from the previous one,
// so fields that a call doesn't touch keep their old values.
struct HouseholdViewModel {
  std::string familyName;
  std::vector<HouseholdMemberRow> members;
  bool amOwner = false;
  // True only when the household has more than one member.
  bool canLeave = false;
  bool isLoading = false;
  // Empty when there is nothing to report; a successful load and every new loading state clear it.
  std::optional<std::string> errorMessage;

  PELMORA_RECORD(HouseholdViewModel, familyName, members, amOwner, canLeave, isLoading, errorMessage)
};

// Raw user events. The presenter implements this and turns each event into a call on its listener,
// ignoring didAppear and willDisappear.
class HouseholdViewDelegate {
 public:
  virtual ~HouseholdViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  virtual void didTapBack() = 0;
  virtual void didTapInvite() = 0;
  virtual void didTapJoin() = 0;
  // Passes the new name on unchanged; nothing in the presenter or interactor trims or checks it.
  virtual void didRename(const std::string& name) = 0;
  // Takes the member's userId, not the display name.
  virtual void didRemoveMember(const std::string& userId) = 0;
  virtual void didTapLeave() = 0;
  virtual void didTapRetry() = 0;
};

class HouseholdViewable : public virtual ViewControllable {
 public:
  // Held weakly by the view.
  virtual std::shared_ptr<HouseholdViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<HouseholdViewDelegate> delegate) = 0;
  virtual void renderHousehold(const HouseholdViewModel& viewModel) = 0;
};

// The parent-facing side of the view, which the router uses to place and remove the invite and
// join child views.
class HouseholdViewControllable : public virtual ViewControllable {
 public:
  virtual void showInvite(std::shared_ptr<FamilyInviteViewControllable> child) = 0;
  virtual void hideInvite() = 0;
  virtual void showJoin(std::shared_ptr<JoinFamilyViewControllable> child) = 0;
  virtual void hideJoin() = 0;
};

// One object serves both sides, so the builder can give the same view to the presenter and to the
// router.
class HouseholdView : public virtual HouseholdViewable, public virtual HouseholdViewControllable {};

// Besides the household view, it supplies the child view factories that the component forwards to
// the invite and join children.
class HouseholdViewFactory {
 public:
  virtual ~HouseholdViewFactory() = default;
  virtual std::shared_ptr<HouseholdView> create() = 0;
  virtual std::shared_ptr<FamilyInviteViewFactory> familyInviteViewFactory() = 0;
  virtual std::shared_ptr<JoinFamilyViewFactory> joinFamilyViewFactory() = 0;
};

class HouseholdDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<HouseholdViewFactory> householdViewFactory() const = 0;
  virtual std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const = 0;
};

// Implemented by HouseholdRouter; each routeTo has a matching routeAway that hides the same child.
class HouseholdRouting : public virtual ViewableRouting {
 public:
  virtual std::shared_ptr<HouseholdViewControllable> householdViewControllable() const = 0;
  virtual void routeToInvite() = 0;
  virtual void routeAwayFromInvite() = 0;
  virtual void routeToJoin() = 0;
  virtual void routeAwayFromJoin() = 0;
};

// Inherits both children's listener interfaces, so the router can hand this interactor to the
// child builders as their listener.
class HouseholdInteractable : public virtual Interactable, public FamilyInviteListener, public JoinFamilyListener {
 public:
  virtual std::shared_ptr<HouseholdRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<HouseholdRouting> router) = 0;
};

class HouseholdListener {
 public:
  virtual ~HouseholdListener() = default;
  // Sent after a successful leave or a successful join.
  virtual void didChangeFamily(HouseholdInteractable& interactor) = 0;
  // Sent when the back tap reaches the interactor.
  virtual void didRequestClose(HouseholdInteractable& interactor) = 0;
};

// The interactor calls presentLoading before each request, then either hideLoading followed by
// present, or presentError.
class HouseholdPresentable : public virtual Presentable {
 public:
  virtual void presentLoading() = 0;
  virtual void hideLoading() = 0;
  virtual void present(const Family& family) = 0;
  virtual void presentError(const std::string& message) = 0;
};

// The interactor's side of the page; each method matches one delegate event.
class HouseholdPresentableListener {
 public:
  virtual ~HouseholdPresentableListener() = default;
  virtual void back() = 0;
  virtual void invite() = 0;
  virtual void join() = 0;
  virtual void rename(const std::string& name) = 0;
  virtual void removeMember(const std::string& userId) = 0;
  virtual void leave() = 0;
  virtual void retry() = 0;
};

class HouseholdBuildable {
 public:
  virtual ~HouseholdBuildable() = default;
  virtual std::shared_ptr<HouseholdRouting> build(std::weak_ptr<HouseholdListener> listener) = 0;
};

}  // namespace pelmora
