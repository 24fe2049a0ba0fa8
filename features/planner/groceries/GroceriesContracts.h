/*
 * Interfaces that wire the groceries tab together. The view reports gestures to
 * GroceriesViewDelegate, which the presenter implements and turns into
 * GroceriesPresentableListener calls on the interactor. The interactor answers through
 * GroceriesPresentable and opens or closes the add and edit forms through GroceriesRouting, which
 * puts their views on screen through GroceriesViewControllable. The interactor also listens to
 * both forms, so a finished form comes back to it and it reloads the list. The view's delegate and
 * the interactor's router are handed over as weak pointers.
 */
#pragma once

#include "features/planner/addgroceryitem/AddGroceryItemContracts.h"
#include "features/planner/editgroceryitem/EditGroceryItemContracts.h"
#include "features/planner/groceries/GroceriesViewModel.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/api/ApiClients.h"
#include "services/groceries/GroceryItem.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelmora {

// Implemented by GroceriesPresenter, where each gesture becomes one listener call: a tap on a row
// becomes editItem and a pull becomes refresh. didAppear and willDisappear do nothing there.
class GroceriesViewDelegate {
 public:
  virtual ~GroceriesViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  virtual void didTapAddItem() = 0;
  // The interactor ignores an id that is not in the list last loaded, for toggles and row taps
  // alike.
  virtual void didToggleItem(const std::string& id) = 0;
  virtual void didTapItem(const std::string& id) = 0;
  virtual void didDeleteItem(const std::string& id) = 0;
  virtual void didClearCompleted() = 0;
  virtual void didClearAll() = 0;
  virtual void didPullToRefresh() = 0;
  virtual void didTapRetry() = 0;
};

class GroceriesViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<GroceriesViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<GroceriesViewDelegate> delegate) = 0;
  virtual void renderGroceries(const GroceriesViewModel& viewModel) = 0;
};

class GroceriesViewControllable : public virtual ViewControllable {
 public:
  virtual void showAddItem(std::shared_ptr<AddGroceryItemViewControllable> child) = 0;
  virtual void hideAddItem() = 0;
  virtual void showEditItem(std::shared_ptr<EditGroceryItemViewControllable> child) = 0;
  virtual void hideEditItem() = 0;
};

// One object plays both roles: the presenter renders into it as GroceriesViewable, and the router
// places forms in it as GroceriesViewControllable.
class GroceriesView : public GroceriesViewable, public GroceriesViewControllable {};

class GroceriesViewFactory {
 public:
  virtual ~GroceriesViewFactory() = default;
  virtual std::shared_ptr<GroceriesView> create() = 0;
  virtual std::shared_ptr<AddGroceryItemViewFactory> addGroceryItemViewFactory() = 0;
  virtual std::shared_ptr<EditGroceryItemViewFactory> editGroceryItemViewFactory() = 0;
};

class GroceriesRouting : public virtual ViewableRouting {
 public:
  virtual void routeToAddItem() = 0;
  virtual void routeAwayFromAddItem() = 0;
  // The interactor passes a copy of the listed item, and the router hands its id, name, quantity,
  // checked mark and version to the edit form.
  virtual void routeToEditItem(const GroceryItem& item) = 0;
  virtual void routeAwayFromEditItem() = 0;
  virtual std::shared_ptr<GroceriesViewControllable> groceriesViewControllable() const = 0;
};

// The parent only hosts the tab.
class GroceriesListener {
 public:
  virtual ~GroceriesListener() = default;
};

class GroceriesInteractable : public virtual Interactable,
                              public AddGroceryItemListener,
                              public EditGroceryItemListener {
 public:
  // Empty once the router is gone, so the interactor checks it before every route.
  virtual std::shared_ptr<GroceriesRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<GroceriesRouting> router) = 0;
};

class GroceriesPresentableListener {
 public:
  virtual ~GroceriesPresentableListener() = default;
  virtual void addItem() = 0;
  virtual void editItem(const std::string& id) = 0;
  virtual void toggleItem(const std::string& id) = 0;
  virtual void deleteItem(const std::string& id) = 0;
  virtual void clearCompleted() = 0;
  virtual void clearAll() = 0;
  virtual void refresh() = 0;
  virtual void retry() = 0;
};

class GroceriesPresentable {
 public:
  virtual ~GroceriesPresentable() = default;
  virtual void presentLoading() = 0;
  virtual void hideLoading() = 0;
  virtual void present(const std::vector<GroceryItem>& items) = 0;
  virtual void presentRefreshing(bool visible) = 0;
  virtual void presentError(const std::string& message) = 0;
  // Shows `message` over the list, which stays, or takes the shown one away; a load or an error
  // takes it away too.
  virtual void presentNotice(const std::optional<std::string>& message) = 0;
  // The items whose check was sent and not yet answered; their rows show it from the next list
  // presented as sent, not yet kept.
  virtual void setSending(std::set<std::string> ids) = 0;
};

class GroceriesDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<GroceriesViewFactory> groceriesViewFactory() const = 0;
  virtual std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const = 0;
};

class GroceriesBuildable {
 public:
  virtual ~GroceriesBuildable() = default;
  virtual std::shared_ptr<GroceriesRouting> build(std::weak_ptr<GroceriesListener> listener) = 0;
};

}  // namespace pelmora
