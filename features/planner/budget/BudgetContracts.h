/*
 * Declares the budget tab's interfaces. The view reports month navigation and add-transaction taps
 * to the presenter, which forwards them to the interactor as listener calls. The interactor loads
 * months through the budget service and presents loading, a budget or an error. It also routes the
 * add-transaction form in and out. The interactor also serves as the form's listener and as a tab
 * content root.
 */
#pragma once

#include "features/planner/addtransaction/AddTransactionContracts.h"
#include "features/planner/budget/BudgetViewModel.h"
#include "features/support/TabContentRoot.h"
#include "platform/time/Clock.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/api/ApiClients.h"
#include "services/budget/BudgetSummary.h"
#include "services/budget/Transaction.h"

#include <memory>
#include <string>
#include <vector>

namespace pelmora {

class BudgetViewDelegate {
 public:
  virtual ~BudgetViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  virtual void didTapPreviousMonth() = 0;
  virtual void didTapNextMonth() = 0;
  virtual void didSelectMonth(const std::string& month) = 0;
  virtual void didTapAddTransaction() = 0;
  // Reports that the form was closed from the view's side; the interactor then routes away from
  // it.
  virtual void didCloseAddTransaction() = 0;
};

class BudgetViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<BudgetViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<BudgetViewDelegate> delegate) = 0;
  virtual void renderBudget(const BudgetViewModel& viewModel) = 0;
};

class BudgetViewControllable : public virtual ViewControllable {
 public:
  // Used by the router to put the form's view on screen and to take it off again.
  virtual void showAddTransaction(std::shared_ptr<AddTransactionViewControllable> child) = 0;
  virtual void hideAddTransaction() = 0;
};

class BudgetView : public BudgetViewable, public BudgetViewControllable {};

class BudgetViewFactory {
 public:
  virtual ~BudgetViewFactory() = default;
  virtual std::shared_ptr<BudgetView> create() = 0;
  // The budget view factory also yields the form's view factory, which BudgetComponent passes on
  // to the form.
  virtual std::shared_ptr<AddTransactionViewFactory> addTransactionViewFactory() = 0;
};

class BudgetRouting : public virtual ViewableRouting {
 public:
  // The interactor calls routeToAddTransaction on open, and routeAwayFromAddTransaction on save,
  // cancel, close or pop to root.
  virtual void routeToAddTransaction() = 0;
  virtual void routeAwayFromAddTransaction() = 0;
  virtual std::shared_ptr<BudgetViewControllable> budgetViewControllable() const = 0;
};

// The parent only hosts the tab.
class BudgetListener {
 public:
  virtual ~BudgetListener() = default;
};

// As an AddTransactionListener the interactor hears the form's outcome; it answers popToRoot by
// closing the form.
class BudgetInteractable : public virtual Interactable, public AddTransactionListener, public TabContentRoot {
 public:
  virtual std::shared_ptr<BudgetRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<BudgetRouting> router) = 0;
};

class BudgetPresentableListener {
 public:
  virtual ~BudgetPresentableListener() = default;
  virtual void previousMonth() = 0;
  virtual void nextMonth() = 0;
  virtual void selectMonth(const std::string& month) = 0;
  virtual void openAddTransaction() = 0;
  virtual void closeAddTransaction() = 0;
};

class BudgetPresentable {
 public:
  virtual ~BudgetPresentable() = default;
  virtual void presentLoading() = 0;
  // One month's summary and its transactions, with the transactions matching the summary's month.
  virtual void presentBudget(const BudgetSummary& summary, const std::vector<Transaction>& transactions) = 0;
  virtual void presentError(const std::string& message) = 0;
};

class BudgetDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<BudgetViewFactory> budgetViewFactory() const = 0;
  virtual std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const = 0;
  // What "today" is for the add-transaction form.
  virtual std::shared_ptr<const Clock> clock() const { return SystemClock::shared(); }
};

class BudgetBuildable {
 public:
  virtual ~BudgetBuildable() = default;
  virtual std::shared_ptr<BudgetRouting> build(std::weak_ptr<BudgetListener> listener) = 0;
};

}  // namespace pelmora
