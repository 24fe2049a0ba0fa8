#pragma once

#include "features/planner/addtransaction/AddTransactionContracts.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pelmora {

// Records one expense or income: the amount typed on a keypad in whole cents, then the texts and
// the date. One save at a time; a refused save keeps every value for another try.
class AddTransactionInteractor final : public PresentableInteractor<AddTransactionPresentable, AddTransactionListener>,
                                       public AddTransactionInteractable,
                                       public AddTransactionPresentableListener {
 public:
  // The keypad's ceiling, shown as "$1,000,000.00"; well inside the service's 32-bit cents.
  static constexpr std::int64_t kMaximumAmountCents = 100'000'000;

  // The date starts at today by `clock`, read once here.
  AddTransactionInteractor(std::shared_ptr<AddTransactionPresentable> presenter,
                           std::shared_ptr<BudgetServiceInterface> budgetService, const Clock& clock);

  std::shared_ptr<AddTransactionRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<AddTransactionRouting> router) override { router_ = std::move(router); }

  void setType(const std::string& type) override;
  void appendDigit(std::int32_t digit) override;
  void appendDoubleZero() override;
  void deleteDigit() override;
  void setCategory(const std::string& category) override;
  void setMerchant(const std::string& merchant) override;
  void setDate(std::int32_t year, std::int32_t month, std::int32_t day) override;
  void setNote(const std::string& note) override;
  void save() override;
  void cancel() override;

 protected:
  void didBecomeActive() override;
  void willResignActive() override;

 private:
  void render(const std::optional<std::string>& errorMessage = std::nullopt);
  std::optional<std::string> missingText() const;
  Task<void> send(NewTransaction transaction);
  std::shared_ptr<AddTransactionInteractable> self();

  std::shared_ptr<BudgetServiceInterface> budgetService_;
  std::weak_ptr<AddTransactionRouting> router_;
  std::string type_ = "expense";
  std::string category_;
  std::string merchant_;
  std::string date_;
  std::string note_;
  // Always within 0 and the maximum, so the arithmetic below never nears the 64-bit ends.
  std::int64_t amount_ = 0;
  bool saving_ = false;
};

}  // namespace pelmora
