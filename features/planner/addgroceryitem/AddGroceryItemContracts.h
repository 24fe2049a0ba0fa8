#pragma once

#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/groceries/GroceriesServiceInterface.h"
#include "services/values/Record.h"

#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// The form draws its own labels and hints; the model carries nothing else.
struct AddGroceryItemViewModel {
  std::string placeholder;
  // The reason the service gave for refusing the last save or delete; nothing once it is answered.
  std::optional<std::string> errorMessage = std::nullopt;

  PELMORA_RECORD(AddGroceryItemViewModel, placeholder, errorMessage)
};

class AddGroceryItemViewDelegate {
 public:
  virtual ~AddGroceryItemViewDelegate() = default;
  virtual void didTapSave(const std::string& name, const std::string& quantity) = 0;
  virtual void didTapCancel() = 0;
};

class AddGroceryItemViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<AddGroceryItemViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<AddGroceryItemViewDelegate> delegate) = 0;
  virtual void renderAddGroceryItem(const AddGroceryItemViewModel& viewModel) = 0;
};

class AddGroceryItemViewControllable : public virtual ViewControllable {};

class AddGroceryItemView : public AddGroceryItemViewable, public AddGroceryItemViewControllable {};

class AddGroceryItemViewFactory {
 public:
  virtual ~AddGroceryItemViewFactory() = default;
  virtual std::shared_ptr<AddGroceryItemView> create() = 0;
};

class AddGroceryItemRouting : public virtual ViewableRouting {
 public:
  virtual std::shared_ptr<AddGroceryItemViewControllable> addGroceryItemViewControllable() const = 0;
};

class AddGroceryItemInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<AddGroceryItemRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<AddGroceryItemRouting> router) = 0;
};

// Told once the form is done, after a save or a cancel alike.
class AddGroceryItemListener {
 public:
  virtual ~AddGroceryItemListener() = default;
  virtual void didFinishAddItem(std::shared_ptr<AddGroceryItemInteractable> child) = 0;
};

class AddGroceryItemPresentable {
 public:
  virtual ~AddGroceryItemPresentable() = default;
  // Shows a refusal, or takes the shown one away when `message` is empty.
  virtual void presentError(const std::optional<std::string>& message) = 0;
  virtual void present() = 0;
};

class AddGroceryItemPresentableListener {
 public:
  virtual ~AddGroceryItemPresentableListener() = default;
  virtual void save(const std::string& name, const std::string& quantity) = 0;
  virtual void cancel() = 0;
};

class AddGroceryItemDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<AddGroceryItemViewFactory> addGroceryItemViewFactory() const = 0;
  virtual std::shared_ptr<GroceriesServiceInterface> groceriesService() const = 0;
};

class AddGroceryItemBuildable {
 public:
  virtual ~AddGroceryItemBuildable() = default;
  virtual std::shared_ptr<AddGroceryItemRouting> build(std::weak_ptr<AddGroceryItemListener> listener) = 0;
};

}  // namespace pelmora
