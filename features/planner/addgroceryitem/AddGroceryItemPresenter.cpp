#include "features/planner/addgroceryitem/AddGroceryItemPresenter.h"

namespace pelmora {

void AddGroceryItemPresenter::present() { view()->renderAddGroceryItem(AddGroceryItemViewModel{""}); }

void AddGroceryItemPresenter::didTapSave(const std::string& name, const std::string& quantity) {
  forward(&AddGroceryItemPresentableListener::save, name, quantity);
}

void AddGroceryItemPresenter::didTapCancel() { forward(&AddGroceryItemPresentableListener::cancel); }

}  // namespace pelmora
