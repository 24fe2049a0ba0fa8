#pragma once

#include "features/planner/addgroceryitem/AddGroceryItemContracts.h"
#include "features/planner/util/SingleRequest.h"
#include "ribs/Interactor.h"

#include <memory>
#include <string>

namespace pelmora {

// Adds one item. The typed texts stay in the view until Save hands them over; a refused save
// leaves the form open with the reason, so the user can try again or cancel.
class AddGroceryItemInteractor final : public PresentableInteractor<AddGroceryItemPresentable, AddGroceryItemListener>,
                                       public AddGroceryItemInteractable,
                                       public AddGroceryItemPresentableListener {
 public:
  AddGroceryItemInteractor(std::shared_ptr<AddGroceryItemPresentable> presenter,
                           std::shared_ptr<GroceriesServiceInterface> groceriesService);

  std::shared_ptr<AddGroceryItemRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<AddGroceryItemRouting> router) override { router_ = std::move(router); }

  void save(const std::string& name, const std::string& quantity) override;
  void cancel() override;

 protected:
  void didBecomeActive() override;
  void willResignActive() override;

 private:
  void finish();

  std::shared_ptr<GroceriesServiceInterface> groceriesService_;
  std::weak_ptr<AddGroceryItemRouting> router_;
  SingleRequest save_;
};

}  // namespace pelmora
