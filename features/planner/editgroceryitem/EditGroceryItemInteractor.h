#pragma once

#include "features/planner/editgroceryitem/EditGroceryItemContracts.h"
#include "features/planner/util/EditFormRequests.h"
#include "ribs/Interactor.h"

#include <memory>
#include <string>

namespace pelmora {

// Edits one item from the snapshot it was opened with; it never reads the item from the server.
// A refused save or delete leaves the form open, with the reason.
class EditGroceryItemInteractor final
    : public PresentableInteractor<EditGroceryItemPresentable, EditGroceryItemListener>,
      public EditGroceryItemInteractable,
      public EditGroceryItemPresentableListener {
 public:
  EditGroceryItemInteractor(std::string itemId, std::string initialName, std::string initialQuantity, bool checked,
                            std::shared_ptr<EditGroceryItemPresentable> presenter,
                            std::shared_ptr<GroceriesServiceInterface> groceriesService);

  std::shared_ptr<EditGroceryItemRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<EditGroceryItemRouting> router) override { router_ = std::move(router); }

  void save(const std::string& name, const std::string& quantity) override;
  void deleteItem() override;
  void cancel() override;

 protected:
  void didBecomeActive() override;
  void willResignActive() override;

 private:
  void finish();

  const std::string itemId_;
  const std::string initialName_;
  const std::string initialQuantity_;
  const bool checked_;
  std::shared_ptr<GroceriesServiceInterface> groceriesService_;
  std::weak_ptr<EditGroceryItemRouting> router_;
  EditFormRequests requests_;
};

}  // namespace pelmora
