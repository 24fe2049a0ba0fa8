/*
 * Assembles one add-transaction form. The component reads the view factory and the budget service
 * from the dependency, and build wires view, presenter, interactor and router together and returns
 * the router.
 */
#include "features/planner/addtransaction/AddTransactionBuilder.h"

#include "features/planner/addtransaction/AddTransactionInteractor.h"
#include "features/planner/addtransaction/AddTransactionPresenter.h"
#include "features/planner/addtransaction/AddTransactionRouter.h"

namespace pelmora {

AddTransactionComponent::AddTransactionComponent(std::shared_ptr<AddTransactionDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->addTransactionViewFactory()),
      budgetService_(this->dependency()->budgetService()) {}

std::shared_ptr<AddTransactionRouting> AddTransactionBuilder::build(std::weak_ptr<AddTransactionListener> listener) {
  auto component = std::make_shared<AddTransactionComponent>(dependency());
  auto view = component->viewFactory()->create();
  auto presenter = std::make_shared<AddTransactionPresenter>(view);
  // The interactor's constructor reads the clock once for the starting date and does not keep it,
  // so the clock need not outlive this call.
  auto interactor =
      std::make_shared<AddTransactionInteractor>(presenter, component->budgetService(), *dependency()->clock());
  interactor->setListener(listener);
  presenter->setListener(interactor);
  // setDelegate and setRouter take weak pointers, so these back links make no ownership cycle with
  // the router returned below.
  view->setDelegate(presenter);
  auto router = std::make_shared<AddTransactionRouter>(interactor, view);
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
