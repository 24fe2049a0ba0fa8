/*
 * Holds the add-transaction form's state, changes it on view events and presents the whole form
 * again after each accepted change. Save first checks what is still missing, then sends one new
 * transaction through the budget service in a coroutine on the active scope. Success tells the
 * listener. Failure presents the error and keeps every value for another try.
 */
#include "features/planner/addtransaction/AddTransactionInteractor.h"

#include "features/planner/util/DateFormat.h"
#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"
#include "services/values/UnicodeWhitespace.h"

#include <algorithm>
#include <exception>

namespace pelmora {
namespace {

// Blank or all-whitespace text becomes no value, so the optional fields reach the service absent
// rather than empty.
std::optional<std::string> trimmedOrNothing(const std::string& text) {
  std::string trimmed = trimWhitespace(text);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

}  // namespace

AddTransactionInteractor::AddTransactionInteractor(std::shared_ptr<AddTransactionPresentable> presenter,
                                                   std::shared_ptr<BudgetServiceInterface> budgetService,
                                                   const Clock& clock)
    : PresentableInteractor(std::move(presenter)), budgetService_(std::move(budgetService)), date_(todayIso(clock)) {}

void AddTransactionInteractor::didBecomeActive() { render(); }

// Deactivation cancels a running save, so none is running any more.
void AddTransactionInteractor::willResignActive() { saving_ = false; }

void AddTransactionInteractor::render(const std::optional<std::string>& errorMessage) {
  presenter()->presentForm(type_, amount_, category_, merchant_, date_, note_, saving_, errorMessage);
}

void AddTransactionInteractor::setType(const std::string& type) {
  type_ = type;
  render();
}

void AddTransactionInteractor::appendDigit(std::int32_t digit) {
  if (digit < 0 || digit > 9) return;
  // Example: 1234 cents and the digit 5 give 12345. A digit that would pass 100,000,000 is
  // dropped, so the amount stays in range.
  std::int64_t candidate = amount_ * 10 + digit;
  if (candidate > kMaximumAmountCents) return;
  amount_ = candidate;
  render();
}

void AddTransactionInteractor::appendDoubleZero() {
  // Zero stays zero, so "00" on an empty keypad does nothing. Otherwise 1234 becomes 123400, and a
  // result past the maximum is clamped to it.
  if (amount_ == 0) return;
  amount_ = std::min(kMaximumAmountCents, amount_ * 100);
  render();
}

void AddTransactionInteractor::deleteDigit() {
  // Integer division drops the last digit: 12345 becomes 1234, and 0 stays 0.
  amount_ /= 10;
  render();
}

void AddTransactionInteractor::setCategory(const std::string& category) {
  category_ = category;
  render();
}

void AddTransactionInteractor::setMerchant(const std::string& merchant) {
  merchant_ = merchant;
  render();
}

void AddTransactionInteractor::setDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  date_ = isoDate(year, month, day);
  render();
}

void AddTransactionInteractor::setNote(const std::string& note) {
  note_ = note;
  render();
}

// What a Save still lacks, said in one line; nothing when the form is complete.
std::optional<std::string> AddTransactionInteractor::missingText() const {
  // When both are missing, one sentence names both; the date is checked only once the amount and
  // category are present.
  const bool noAmount = amount_ <= 0;
  const bool noCategory = isBlank(category_);
  if (noAmount && noCategory) return "Enter an amount and a category.";
  if (noAmount) return "Enter an amount.";
  if (noCategory) return "Enter a category.";
  if (isBlank(date_)) return "Choose a date.";
  return std::nullopt;
}

void AddTransactionInteractor::save() {
  // Ignored while a save runs, so a double tap sends once, and ignored after deactivation.
  if (saving_ || !isActive()) return;
  // A refused Save says why, so the press is never met with silence.
  if (std::optional<std::string> missing = missingText()) {
    render(missing);
    return;
  }
  // Set and rendered before the request starts, so the view shows the saving state and disables
  // Save at once.
  saving_ = true;
  render();
  // The cast cannot overflow because amount_ never passes 100,000,000. The category is trimmed
  // only here, so the field keeps what the user typed.
  NewTransaction transaction(static_cast<std::int32_t>(amount_), type_, trimWhitespace(category_),
                             trimmedOrNothing(merchant_), date_, trimmedOrNothing(note_));
  activeScope().launch(send(std::move(transaction)));
}

Task<void> AddTransactionInteractor::send(NewTransaction transaction) {
  Attempt<Transaction> created = co_await attempt(budgetService_->create(std::move(transaction)).first());
  if (!created.succeeded()) {
    // Clearing saving_ before the render enables Save again, beside the failure text or the
    // fallback sentence.
    saving_ = false;
    render(failureText(created.failure(), "Couldn't save the transaction."));
    co_return;
  }
  // Saving stays on: the parent closes the form.
  forward(&AddTransactionListener::didAddTransaction, self());
}

void AddTransactionInteractor::cancel() { forward(&AddTransactionListener::didCancelAddTransaction, self()); }

std::shared_ptr<AddTransactionInteractable> AddTransactionInteractor::self() {
  // shared_from_this requires the interactor to be owned by a shared_ptr, as the builder does.
  return std::static_pointer_cast<AddTransactionInteractor>(shared_from_this());
}

}  // namespace pelmora
