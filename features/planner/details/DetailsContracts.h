/*
 * Declares the contracts that connect the parts of an item details page. The view reports back
 * navigation and tab picks through DetailsViewDelegate. The presenter turns those into
 * DetailsPresentableListener calls, and the interactor answers through DetailsPresentable. The
 * router fills DetailsViewControllable with one tab per DetailTabKind through addTab. A
 * DetailsBuildable makes the whole unit from a weak listener and an item and returns its routing;
 * the interactor reaches that routing only through the weak pointer given to setRouter.
 */
#pragma once

#include "features/planner/details/tab/DetailTabContracts.h"
#include "features/support/BasePresentable.h"
#include "features/support/ViewLifecycle.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/demo/ItemsService.h"
#include "services/values/Record.h"

#include <memory>
#include <string>

namespace pelmora {

// The page state, rendered in one piece; selectedTabKey holds a tab key such as "overview", not a
// title.
struct DetailsViewModel {
  std::string id;
  std::string title;
  std::string selectedTabKey;
  bool isLoading = false;

  PELMORA_RECORD(DetailsViewModel, id, title, selectedTabKey, isLoading)
};

class DetailsInteractable;
class DetailsRouting;

// The parent that lists items; it detaches the page once it is done.
class DetailsListener {
 public:
  virtual ~DetailsListener() = default;
  // Passes the child's own interactable so the parent can tell which of its children is done.
  virtual void didCompleteDetails(std::shared_ptr<DetailsInteractable> child) = 0;
};

// A marker for workflows that act on the details page.
class DetailsActionableItem {
 public:
  virtual ~DetailsActionableItem() = default;
};

class DetailsInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<DetailsRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<DetailsRouting> router) = 0;
};

class DetailsRouting : public virtual ViewableRouting {
 public:
  virtual void routeToOverview(const Item& item) = 0;
  virtual void routeToPerformance(const Item& item) = 0;
};

class DetailsPresentable : public virtual BasePresentable {
 public:
  virtual void presentItem(const Item& item) = 0;
  virtual void presentSelectedTab(DetailTabKind kind) = 0;
};

class DetailsPresentableListener {
 public:
  virtual ~DetailsPresentableListener() = default;
  virtual void close() = 0;
  virtual void openTab(DetailTabKind kind) = 0;
};

class DetailsViewDelegate : public ViewLifecycle {
 public:
  virtual void didNavigateBack() = 0;
  // The key is the view's raw string; rejecting an unknown key is left to the receiver.
  virtual void didSelectTab(const std::string& key) = 0;
};

class DetailsViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<DetailsViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<DetailsViewDelegate> delegate) = 0;
  virtual void renderDetails(const DetailsViewModel& viewModel) = 0;
};

class DetailsViewControllable : public virtual ViewControllable {
 public:
  // The router passes detailTabKey(kind) as the key, and the presenter maps that same key back to
  // a kind when it returns through didSelectTab.
  virtual void addTab(const std::string& key, const std::string& title,
                      std::shared_ptr<DetailTabViewControllable> tab) = 0;
};

class DetailsView : public virtual DetailsViewable, public virtual DetailsViewControllable {};

class DetailsViewFactory {
 public:
  virtual ~DetailsViewFactory() = default;
  virtual std::shared_ptr<DetailsView> create() = 0;
  virtual std::shared_ptr<DetailTabViewFactory> detailTabViewFactory() = 0;
};

class DetailsDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<DetailsViewFactory> detailsViewFactory() const = 0;
};

class DetailsBuildable {
 public:
  virtual ~DetailsBuildable() = default;
  virtual std::shared_ptr<DetailsRouting> build(std::weak_ptr<DetailsListener> listener, const Item& item) = 0;
};

}  // namespace pelmora
