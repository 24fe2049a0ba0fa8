#pragma once

#include "features/planner/addgroceryitem/AddGroceryItemContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Keeps the view model last shown, so a refusal is added to it.
class AddGroceryItemPresenter final : public Presenter<AddGroceryItemViewable, AddGroceryItemPresentableListener>,
                                      public AddGroceryItemPresentable,
                                      public AddGroceryItemViewDelegate {
 public:
  using Presenter::Presenter;

  void present() override;
  void presentError(const std::optional<std::string>& message) override;

  void didTapSave(const std::string& name, const std::string& quantity) override;
  void didTapCancel() override;

 private:
  void render(AddGroceryItemViewModel next);

  AddGroceryItemViewModel viewModel_;
};

}  // namespace pelmora
