/*
 * Declares the presenter between the add-transaction view and the interactor. It presents by
 * building the whole view model again, and as the view's delegate it forwards each edit, keypad
 * tap, Save and Cancel to the listener.
 */
#pragma once

#include "features/planner/addtransaction/AddTransactionContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Builds a fresh view model at every presentation and forwards the form's events.
class AddTransactionPresenter final : public Presenter<AddTransactionViewable, AddTransactionPresentableListener>,
                                      public AddTransactionPresentable,
                                      public AddTransactionViewDelegate {
 public:
  using Presenter::Presenter;

  // Keeps nothing between calls; each call describes the whole form.
  void presentForm(const std::string& type, std::int64_t amountCents, const std::string& category,
                   const std::string& merchant, const std::string& occurredOn, const std::string& note, bool isSaving,
                   const std::optional<std::string>& errorMessage) override;

  // The appearance callbacks do nothing here, so they start and stop no work.
  void didAppear() override {}
  void willDisappear() override {}
  void setType(const std::string& type) override;
  void appendDigit(std::int32_t digit) override;
  void appendDoubleZero() override;
  void deleteDigit() override;
  void setCategory(const std::string& category) override;
  void setMerchant(const std::string& merchant) override;
  void setDate(std::int32_t year, std::int32_t month, std::int32_t day) override;
  void setNote(const std::string& note) override;
  void save() override;
  void didTapCancel() override;
};

}  // namespace pelmora
