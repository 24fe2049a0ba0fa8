#include "features/planner/addgroceryitem/AddGroceryItemPresenter.h"

namespace pelmora {

void AddGroceryItemPresenter::present() { view()->renderAddGroceryItem(AddGroceryItemViewModel{""}); }

void AddGroceryItemPresenter::didTapSave(const std::string& name, const std::string& quantity) {
  if (auto target = listener()) target->save(name, quantity);
}

void AddGroceryItemPresenter::didTapCancel() {
  if (auto target = listener()) target->cancel();
}

}  // namespace pelmora
