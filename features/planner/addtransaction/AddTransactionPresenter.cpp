/*
 * Turns the interactor's raw form state into a new view model on every presentForm and hands it to
 * the view. Every other method passes a view event unchanged to the listener.
 */
#include "features/planner/addtransaction/AddTransactionPresenter.h"

#include "features/planner/util/BudgetFormat.h"
#include "features/planner/util/DateFormat.h"
#include "services/values/UnicodeWhitespace.h"

namespace pelmora {

void AddTransactionPresenter::presentForm(const std::string& type, std::int64_t amountCents,
                                          const std::string& category, const std::string& merchant,
                                          const std::string& occurredOn, const std::string& note, bool isSaving,
                                          const std::optional<std::string>& errorMessage) {
  AddTransactionViewModel model;
  model.type = type;
  // U+2212 MINUS SIGN for an expense.
  model.amountDisplay = formatSignedCents(type == "income" ? "+" : "\u2212", amountCents);
  model.category = category;
  model.merchant = merchant;
  model.occurredOn = occurredOn;
  // A blank date gets an empty label, so prettyDateFull is never handed a blank string.
  model.occurredOnLabel = isBlank(occurredOn) ? "" : prettyDateFull(occurredOn);
  // When occurredOn does not parse, year, month and day keep the model's default of 0.
  if (auto date = parseIsoDate(occurredOn)) {
    model.occurredYear = date->year;
    model.occurredMonth = date->month;
    model.occurredDay = date->day;
  }
  model.note = note;
  // Mirrors the interactor's amount and category checks but not its date check. Save can therefore
  // be enabled with a blank date, and the interactor then answers "Choose a date."
  model.canSave = amountCents >= 1 && !isSaving && !isBlank(category);
  model.isSaving = isSaving;
  model.errorMessage = errorMessage;
  view()->renderAddTransaction(model);
}

void AddTransactionPresenter::setType(const std::string& type) {
  forward(&AddTransactionPresentableListener::setType, type);
}

void AddTransactionPresenter::appendDigit(std::int32_t digit) {
  forward(&AddTransactionPresentableListener::appendDigit, digit);
}

void AddTransactionPresenter::appendDoubleZero() { forward(&AddTransactionPresentableListener::appendDoubleZero); }

void AddTransactionPresenter::deleteDigit() { forward(&AddTransactionPresentableListener::deleteDigit); }

void AddTransactionPresenter::setCategory(const std::string& category) {
  forward(&AddTransactionPresentableListener::setCategory, category);
}

void AddTransactionPresenter::setMerchant(const std::string& merchant) {
  forward(&AddTransactionPresentableListener::setMerchant, merchant);
}

void AddTransactionPresenter::setDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  forward(&AddTransactionPresentableListener::setDate, year, month, day);
}

void AddTransactionPresenter::setNote(const std::string& note) {
  forward(&AddTransactionPresentableListener::setNote, note);
}

void AddTransactionPresenter::save() { forward(&AddTransactionPresentableListener::save); }

// The view's cancel tap becomes the listener's cancel; the two interfaces name it differently.
void AddTransactionPresenter::didTapCancel() { forward(&AddTransactionPresentableListener::cancel); }

}  // namespace pelmora
