/*
 * Router for the add-transaction form. It has no children and only exposes its view controller,
 * which the budget tab's view shows.
 */
#pragma once

#include "features/planner/addtransaction/AddTransactionContracts.h"
#include "ribs/Router.h"

namespace pelmora {

class AddTransactionRouter final : public ViewableRouter<AddTransactionInteractable, AddTransactionViewControllable>,
                                   public AddTransactionRouting {
 public:
  using ViewableRouter::ViewableRouter;
  std::shared_ptr<AddTransactionViewControllable> addTransactionViewControllable() const override {
    return viewController();
  }
};

}  // namespace pelmora
