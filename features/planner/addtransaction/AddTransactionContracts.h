/*
 * Declares the interfaces that tie the add-transaction form together. The view reports keypad taps
 * and edits to its delegate, the presenter turns them into listener calls, and the interactor
 * keeps the form's state and answers through presentForm. A parent hears through the listener that
 * a form finished or was cancelled. The dependency supplies the view factory, the budget service
 * and the clock.
 */
#pragma once

#include "platform/time/Clock.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/budget/BudgetServiceInterface.h"
#include "services/values/Record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// Everything the view needs to draw one frame of the form; the presenter fills in a new one each
// time.
struct AddTransactionViewModel {
  std::string type;
  std::string amountDisplay;  // "−$12.34" for an expense, "+$12.34" for an income
  std::string category;
  std::string merchant;
  std::string occurredOn;       // "2024-03-05"
  std::string occurredOnLabel;  // "Tue, Mar 5 2024"; empty for a blank date
  // Year, month and day of occurredOn, for a date picker; all stay 0 when occurredOn does not
  // parse.
  std::int32_t occurredYear = 0;
  std::int32_t occurredMonth = 0;
  std::int32_t occurredDay = 0;
  std::string note;
  // True only with at least one cent, a non-blank category and no save running.
  bool canSave = false;
  bool isSaving = false;
  std::optional<std::string> errorMessage;

  PELMORA_RECORD(AddTransactionViewModel, type, amountDisplay, category, merchant, occurredOn, occurredOnLabel,
                 occurredYear, occurredMonth, occurredDay, note, canSave, isSaving, errorMessage)
};

class AddTransactionViewDelegate {
 public:
  virtual ~AddTransactionViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  virtual void setType(const std::string& type) = 0;
  // One keypad digit; the interactor ignores anything outside 0 to 9.
  virtual void appendDigit(std::int32_t digit) = 0;
  // The keypad's "00" key; the interactor multiplies the amount by 100, capped at the maximum.
  virtual void appendDoubleZero() = 0;
  virtual void deleteDigit() = 0;
  virtual void setCategory(const std::string& category) = 0;
  virtual void setMerchant(const std::string& merchant) = 0;
  // Sent as separate numbers; the interactor turns them into the ISO date string.
  virtual void setDate(std::int32_t year, std::int32_t month, std::int32_t day) = 0;
  virtual void setNote(const std::string& note) = 0;
  virtual void save() = 0;
  virtual void didTapCancel() = 0;
};

class AddTransactionViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<AddTransactionViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<AddTransactionViewDelegate> delegate) = 0;
  virtual void renderAddTransaction(const AddTransactionViewModel& viewModel) = 0;
};

class AddTransactionViewControllable : public virtual ViewControllable {};

class AddTransactionView : public AddTransactionViewable, public AddTransactionViewControllable {};

class AddTransactionViewFactory {
 public:
  virtual ~AddTransactionViewFactory() = default;
  virtual std::shared_ptr<AddTransactionView> create() = 0;
};

// A leaf: no routes of its own.
class AddTransactionRouting : public virtual ViewableRouting {
 public:
  virtual std::shared_ptr<AddTransactionViewControllable> addTransactionViewControllable() const = 0;
};

class AddTransactionInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<AddTransactionRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<AddTransactionRouting> router) = 0;
};

class AddTransactionListener {
 public:
  virtual ~AddTransactionListener() = default;
  // Sent once the service has accepted the transaction; the form stays in its saving state and the
  // parent closes it.
  virtual void didAddTransaction(std::shared_ptr<AddTransactionInteractable> child) = 0;
  virtual void didCancelAddTransaction(std::shared_ptr<AddTransactionInteractable> child) = 0;
};

// The form builds a whole new view model at every presentation.
class AddTransactionPresentable {
 public:
  virtual ~AddTransactionPresentable() = default;
  // amountCents is whole cents from 0 to the keypad maximum, occurredOn is an ISO date or blank,
  // and a nullopt errorMessage means no error line.
  virtual void presentForm(const std::string& type, std::int64_t amountCents, const std::string& category,
                           const std::string& merchant, const std::string& occurredOn, const std::string& note,
                           bool isSaving, const std::optional<std::string>& errorMessage) = 0;
};

class AddTransactionPresentableListener {
 public:
  virtual ~AddTransactionPresentableListener() = default;
  virtual void setType(const std::string& type) = 0;
  virtual void appendDigit(std::int32_t digit) = 0;
  virtual void appendDoubleZero() = 0;
  virtual void deleteDigit() = 0;
  virtual void setCategory(const std::string& category) = 0;
  virtual void setMerchant(const std::string& merchant) = 0;
  virtual void setDate(std::int32_t year, std::int32_t month, std::int32_t day) = 0;
  virtual void setNote(const std::string& note) = 0;
  virtual void save() = 0;
  virtual void cancel() = 0;
};

class AddTransactionDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<AddTransactionViewFactory> addTransactionViewFactory() const = 0;
  // BudgetComponent answers with its own service, so the form writes through the same service as
  // the budget tab.
  virtual std::shared_ptr<BudgetServiceInterface> budgetService() const = 0;
  // What "today" is for the form's first date.
  virtual std::shared_ptr<const Clock> clock() const { return SystemClock::shared(); }
};

class AddTransactionBuildable {
 public:
  virtual ~AddTransactionBuildable() = default;
  virtual std::shared_ptr<AddTransactionRouting> build(std::weak_ptr<AddTransactionListener> listener) = 0;
};

}  // namespace pelmora
