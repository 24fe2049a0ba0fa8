#include "features/planner/editgroceryitem/EditGroceryItemPresenter.h"

namespace pelmora {

void EditGroceryItemPresenter::present(const std::string& name, const std::string& quantity) {
  view()->renderEditGroceryItem(EditGroceryItemViewModel{name, quantity});
}

void EditGroceryItemPresenter::didTapSave(const std::string& name, const std::string& quantity) {
  forward(&EditGroceryItemPresentableListener::save, name, quantity);
}

void EditGroceryItemPresenter::didTapDelete() { forward(&EditGroceryItemPresentableListener::deleteItem); }

void EditGroceryItemPresenter::didTapCancel() { forward(&EditGroceryItemPresentableListener::cancel); }

}  // namespace pelmora
