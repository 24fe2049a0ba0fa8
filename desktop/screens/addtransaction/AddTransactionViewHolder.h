#pragma once

#include "desktop/kit/TamselDateTimeField.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/screens/shared/FormErrorLine.h"
#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/TamselFormField.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/planner/addtransaction/AddTransactionContracts.h"

#include <QString>

#include <memory>

namespace pelmora {

// The form of a new budget transaction: the amount on a keypad (the core keeps the amount and
// renders it back), outflow or inflow, category, merchant, date and note. The budget screen shows
// it as a page whose "Save" calls save() and whose "Cancel" calls cancel(). The texts go to the
// core only on save, each with its setter, just before the save itself.
class AddTransactionViewHolder final : public AddTransactionView,
                                       public NSViewRenderable,
                                       public std::enable_shared_from_this<AddTransactionViewHolder> {
 public:
  AddTransactionViewHolder();

  std::shared_ptr<AddTransactionViewDelegate> delegate() const override { return delegate_->get(); }
  void setDelegate(std::weak_ptr<AddTransactionViewDelegate> delegate) override { delegate_->set(std::move(delegate)); }
  void renderAddTransaction(const AddTransactionViewModel& viewModel) override;

  // Posts didAppear() to the delegate on the main queue.
  QWidget* makeNSView() override;
  void save();
  void cancel();
  FormErrorLine& errorLine() { return error_; }
  // One key of the keypad: a digit, "00" or "⌫".
  void tapKey(const QString& key);
  // Sends a keypad key to the delegate; false when nothing was sent.
  bool sendKey(const QString& key);

  TamselLabel* amount() const { return amount_.peek(); }
  TamselSegmentedControl* typeSwitch() const { return typeSeg_.peek(); }
  TamselFormField* category() const { return category_.peek(); }
  TamselFormField* merchant() const { return merchant_.peek(); }
  TamselFormField* note() const { return note_.peek(); }
  TamselDateTimeField* datePicker() const { return datePicker_.peek(); }

 private:
  QWidget* content();
  QWidget* keypad();
  QWidget* dateRow();
  static void sendDate(const WeakListener<AddTransactionViewDelegate>& delegate, const QDate& date);

  std::shared_ptr<WeakListener<AddTransactionViewDelegate>> delegate_;
  OwnedView<TamselLabel> amount_;
  OwnedView<TamselSegmentedControl> typeSeg_;
  OwnedView<TamselFormField> category_;
  OwnedView<TamselFormField> merchant_;
  OwnedView<TamselFormField> note_;
  OwnedView<TamselDateTimeField> datePicker_;
  OwnedView<QWidget> content_;
  FormErrorLine error_;
};

}  // namespace pelmora
