#include "desktop/screens/groceries/GroceriesViewHolder.h"

#include "desktop/screens/groceryforms/AddGroceryItemViewHolder.h"
#include "desktop/screens/groceryforms/EditGroceryItemViewHolder.h"
#include "desktop/screens/shared/FormPage.h"
#include "desktop/screens/shared/HolderSupport.h"

namespace pelmora {

GroceriesScreen* GroceriesViewHolder::screen() {
  return screen_.get([this] {
    auto self = shared_from_this();
    auto idAction = [self](auto send) {
      return [weak = std::weak_ptr<GroceriesViewHolder>(self), send](const std::string& id) {
        delegateAction(weak.lock(), [&](GroceriesViewDelegate& d) { send(d, id); })();
      };
    };
    return new GroceriesScreen(delegateAction(self, [](GroceriesViewDelegate& d) { d.didTapAddItem(); }),
                               idAction([](GroceriesViewDelegate& d, const std::string& id) { d.didToggleItem(id); }),
                               idAction([](GroceriesViewDelegate& d, const std::string& id) { d.didTapItem(id); }),
                               delegateAction(self, [](GroceriesViewDelegate& d) { d.didTapRetry(); }));
  });
}

void GroceriesViewHolder::renderGroceries(const GroceriesViewModel& viewModel) { screen()->render(viewModel); }

void GroceriesViewHolder::showAddItem(std::shared_ptr<AddGroceryItemViewControllable> child) {
  if (auto form = childHolder<AddGroceryItemViewHolder>(child)) {
    presentFormPage(modal_, form, QStringLiteral("New item"));
  }
}

void GroceriesViewHolder::hideAddItem() { modal_.dismiss(); }

void GroceriesViewHolder::showEditItem(std::shared_ptr<EditGroceryItemViewControllable> child) {
  if (auto form = childHolder<EditGroceryItemViewHolder>(child)) {
    presentFormPage(modal_, form, QStringLiteral("Edit item"));
  }
}

void GroceriesViewHolder::hideEditItem() { modal_.dismiss(); }

QWidget* GroceriesViewHolder::makeNSView() {
  GroceriesScreen* view = screen();
  modal_.setHost(view);
  postDidAppear(shared_from_this());
  return view;
}

}  // namespace pelmora
