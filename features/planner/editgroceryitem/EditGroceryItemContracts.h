/*
 * Defines the contracts of the grocery item edit form. A tap goes from the view to its delegate,
 * which forwards to the presentable listener; results come back through the presentable, which
 * renders an EditGroceryItemViewModel on the viewable. The router exposes the view controllable,
 * the listener learns when the form is done, and the dependency and buildable let a parent supply
 * the service and build the form.
 */
#pragma once

#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/groceries/GroceriesServiceInterface.h"
#include "services/values/Record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// The whole screen state: the two texts the view shows and at most one refusal.
struct EditGroceryItemViewModel {
  std::string name;
  std::string quantity;
  // The reason the service gave for refusing the last save or delete; nothing once it is answered.
  std::optional<std::string> errorMessage = std::nullopt;

  PELMORA_RECORD(EditGroceryItemViewModel, name, quantity, errorMessage)
};

// What the view calls on taps; Save carries the texts as typed.
class EditGroceryItemViewDelegate {
 public:
  virtual ~EditGroceryItemViewDelegate() = default;
  virtual void didTapSave(const std::string& name, const std::string& quantity) = 0;
  virtual void didTapDelete() = 0;
  virtual void didTapCancel() = 0;
};

class EditGroceryItemViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<EditGroceryItemViewDelegate> delegate() const = 0;
  // Held weakly, so the view does not keep its delegate alive.
  virtual void setDelegate(std::weak_ptr<EditGroceryItemViewDelegate> delegate) = 0;
  virtual void renderEditGroceryItem(const EditGroceryItemViewModel& viewModel) = 0;
};

class EditGroceryItemViewControllable : public virtual ViewControllable {};

// One object serves both as what the presenter renders to and what the router exposes.
class EditGroceryItemView : public EditGroceryItemViewable, public EditGroceryItemViewControllable {};

class EditGroceryItemViewFactory {
 public:
  virtual ~EditGroceryItemViewFactory() = default;
  // The builder calls this once per form it builds.
  virtual std::shared_ptr<EditGroceryItemView> create() = 0;
};

class EditGroceryItemRouting : public virtual ViewableRouting {
 public:
  virtual std::shared_ptr<EditGroceryItemViewControllable> editGroceryItemViewControllable() const = 0;
};

class EditGroceryItemInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<EditGroceryItemRouting> router() const = 0;
  // Weak, so the interactor does not own its router.
  virtual void setRouter(std::weak_ptr<EditGroceryItemRouting> router) = 0;
};

// Told once the form is done: after a save, a delete or a cancel.
class EditGroceryItemListener {
 public:
  virtual ~EditGroceryItemListener() = default;
  // child is the finishing form's own interactor.
  virtual void didFinishEditItem(std::shared_ptr<EditGroceryItemInteractable> child) = 0;
};

class EditGroceryItemPresentable {
 public:
  virtual ~EditGroceryItemPresentable() = default;
  // Shows a refusal, or takes the shown one away when `message` is empty.
  virtual void presentError(const std::optional<std::string>& message) = 0;
  // Shows the two texts; the presenter drops any shown refusal when it is called.
  virtual void present(const std::string& name, const std::string& quantity) = 0;
};

class EditGroceryItemPresentableListener {
 public:
  virtual ~EditGroceryItemPresentableListener() = default;
  // Gets the texts as typed; the item id and version are the interactor's own, not passed here.
  virtual void save(const std::string& name, const std::string& quantity) = 0;
  virtual void deleteItem() = 0;
  virtual void cancel() = 0;
};

// What a parent must supply to build the form.
class EditGroceryItemDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<EditGroceryItemViewFactory> editGroceryItemViewFactory() const = 0;
  virtual std::shared_ptr<GroceriesServiceInterface> groceriesService() const = 0;
};

class EditGroceryItemBuildable {
 public:
  virtual ~EditGroceryItemBuildable() = default;
  virtual std::shared_ptr<EditGroceryItemRouting> build(std::weak_ptr<EditGroceryItemListener> listener,
                                                        const std::string& id, const std::string& name,
                                                        const std::string& quantity, bool checked,
                                                        std::int64_t version) = 0;
};

}  // namespace pelmora
