#pragma once

#include "features/planner/editgroceryitem/EditGroceryItemContracts.h"
#include "features/planner/util/EditFormRequests.h"
#include "ribs/Interactor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>

namespace pelmora {

// Edits one item from the snapshot it was opened with, naming that snapshot's state in its save and
// delete. A refused save or delete leaves the form open, with the reason. When the refusal is that
// another member changed the item since, the form reads the item as it is now and says what it now
// holds. After a save, the fields this member left take the item as it is now and the ones they
// changed stay theirs; a second save or delete is made from the item as it is now, so it goes
// through on purpose.
class EditGroceryItemInteractor final
    : public PresentableInteractor<EditGroceryItemPresentable, EditGroceryItemListener>,
      public EditGroceryItemInteractable,
      public EditGroceryItemPresentableListener {
 public:
  EditGroceryItemInteractor(std::string itemId, std::string initialName, std::string initialQuantity, bool checked,
                            std::int64_t version, std::shared_ptr<EditGroceryItemPresentable> presenter,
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
  // The item anew, after a refusal because it changed: its mark and state are taken over. After a
  // save (`sent` is the name and quantity it sent), the fields are merged with the item as it is now.
  Task<RecordReadAgain> readAgain(std::optional<std::pair<std::string, std::string>> sent);

  const std::string itemId_;
  // The item as last merged into the form: its texts, and its mark and state, which a save keeps
  // and names.
  std::string seenName_;
  std::string seenQuantity_;
  bool checked_;
  std::int64_t version_;
  // The state of the item as last read, which a delete names.
  std::int64_t latestVersion_;
  std::shared_ptr<GroceriesServiceInterface> groceriesService_;
  std::weak_ptr<EditGroceryItemRouting> router_;
  EditFormRequests requests_;
};

}  // namespace pelmora
