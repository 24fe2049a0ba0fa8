#pragma once

#include "features/planner/addgroceryitem/AddGroceryItemContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Keeps no view model: every presentation builds a fresh one.
class AddGroceryItemPresenter final : public Presenter<AddGroceryItemViewable, AddGroceryItemPresentableListener>,
                                      public AddGroceryItemPresentable,
                                      public AddGroceryItemViewDelegate {
 public:
  using Presenter::Presenter;

  void present() override;

  void didTapSave(const std::string& name, const std::string& quantity) override;
  void didTapCancel() override;
};

}  // namespace pelmora
