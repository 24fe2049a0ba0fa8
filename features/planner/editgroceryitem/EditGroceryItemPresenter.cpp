#include "features/planner/editgroceryitem/EditGroceryItemPresenter.h"

namespace pelmora {

void EditGroceryItemPresenter::present(const std::string& name, const std::string& quantity) {
  view()->renderEditGroceryItem(EditGroceryItemViewModel{name, quantity});
}

void EditGroceryItemPresenter::didTapSave(const std::string& name, const std::string& quantity) {
  if (auto target = listener()) target->save(name, quantity);
}

void EditGroceryItemPresenter::didTapDelete() {
  if (auto target = listener()) target->deleteItem();
}

void EditGroceryItemPresenter::didTapCancel() {
  if (auto target = listener()) target->cancel();
}

}  // namespace pelmora
