/*
 * Each recording class implements one view-delegate interface by turning every callback into a
 * formatted string appended to DelegateLog's calls, so a test compares that vector with an
 * expected list, usually draining it with take. Ids go in parentheses, two strings are joined by
 * "|", and numbers are joined by commas. The add and edit calendar forms share the
 * RecordingEventDelegate template, and the edit form's subclass adds the delete and try-again
 * calls.
 */
#pragma once

// Recording delegates for the planner tabs and their forms: every call becomes a short text in
// one log ("didToggleItem(a1)", "setDate(2024,3,5)"), so a test reads the order they came in.

#include "features/planner/addcalendarevent/AddCalendarEventContracts.h"
#include "features/planner/addgroceryitem/AddGroceryItemContracts.h"
#include "features/planner/addtransaction/AddTransactionContracts.h"
#include "features/planner/budget/BudgetContracts.h"
#include "features/planner/calendar/CalendarContracts.h"
#include "features/planner/editcalendarevent/EditCalendarEventContracts.h"
#include "features/planner/editgroceryitem/EditGroceryItemContracts.h"
#include "features/planner/groceries/GroceriesContracts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora::testing {

class DelegateLog {
 public:
  // Public so tests can read, compare and clear the log directly.
  std::vector<std::string> calls;

 protected:
  // Appends in call order, with no deduplication, so a repeated callback shows up twice.
  void note(std::string call) { calls.push_back(std::move(call)); }
  // Joins numbers with commas and no padding: args(9, 5) gives "9,5".
  static std::string args(std::int32_t a, std::int32_t b) { return std::to_string(a) + "," + std::to_string(b); }
  // Three values: args(2024, 3, 5) gives "2024,3,5".
  static std::string args(std::int32_t a, std::int32_t b, std::int32_t c) {
    return args(a, b) + "," + std::to_string(c);
  }
};

// Every groceries callback is logged under its own name, with the item id in parentheses for the
// per-item ones.
class RecordingGroceriesDelegate final : public GroceriesViewDelegate, public DelegateLog {
 public:
  void didAppear() override { note("didAppear"); }
  void willDisappear() override { note("willDisappear"); }
  void didTapAddItem() override { note("didTapAddItem"); }
  void didToggleItem(const std::string& id) override { note("didToggleItem(" + id + ")"); }
  void didTapItem(const std::string& id) override { note("didTapItem(" + id + ")"); }
  void didDeleteItem(const std::string& id) override { note("didDeleteItem(" + id + ")"); }
  void didClearCompleted() override { note("didClearCompleted"); }
  void didClearAll() override { note("didClearAll"); }
  void didPullToRefresh() override { note("didPullToRefresh"); }
  void didTapRetry() override { note("didTapRetry"); }
};

class RecordingAddItemDelegate final : public AddGroceryItemViewDelegate, public DelegateLog {
 public:
  // Name and quantity are logged as given, joined by "|". An empty quantity gives
  // "didTapSave(Milk|)", and surrounding spaces stay visible.
  void didTapSave(const std::string& name, const std::string& quantity) override {
    note("didTapSave(" + name + "|" + quantity + ")");
  }
  void didTapCancel() override { note("didTapCancel"); }
};

// Same save format as the add form, plus the delete callback.
class RecordingEditItemDelegate final : public EditGroceryItemViewDelegate, public DelegateLog {
 public:
  void didTapSave(const std::string& name, const std::string& quantity) override {
    note("didTapSave(" + name + "|" + quantity + ")");
  }
  void didTapDelete() override { note("didTapDelete"); }
  void didTapCancel() override { note("didTapCancel"); }
};

// Calendar callbacks are logged by name, with event ids in parentheses.
class RecordingCalendarDelegate final : public CalendarViewDelegate, public DelegateLog {
 public:
  void didAppear() override { note("didAppear"); }
  void willDisappear() override { note("willDisappear"); }
  void didTapAddEvent() override { note("didTapAddEvent"); }
  void didTapEvent(const std::string& id) override { note("didTapEvent(" + id + ")"); }
  void didDeleteEvent(const std::string& id) override { note("didDeleteEvent(" + id + ")"); }
  void didPullToRefresh() override { note("didPullToRefresh"); }
  void didTapRetry() override { note("didTapRetry"); }
};

// The event forms' delegates share their calls; the edit form adds the delete steps.
template <class Delegate>
class RecordingEventDelegate : public Delegate, public DelegateLog {
 public:
  // setDate(2024, 3, 5) logs "setDate(2024,3,5)", with numbers as passed and no padding.
  void setDate(std::int32_t year, std::int32_t month, std::int32_t day) override {
    note("setDate(" + args(year, month, day) + ")");
  }
  // setTime(9, 5) logs "setTime(9,5)".
  void setTime(std::int32_t hour, std::int32_t minute) override { note("setTime(" + args(hour, minute) + ")"); }
  // The flag is written out as true or false.
  void setAllDay(bool allDay) override { note(allDay ? "setAllDay(true)" : "setAllDay(false)"); }
  // Title and notes are logged as given, joined by "|".
  void didTapSave(const std::string& title, const std::string& notes) override {
    note("didTapSave(" + title + "|" + notes + ")");
  }
  void didTapCancel() override { note("didTapCancel"); }
};

using RecordingAddEventDelegate = RecordingEventDelegate<AddCalendarEventViewDelegate>;

// The edit event form adds the delete steps and try-again on top of the shared event calls.
class RecordingEditEventDelegate final : public RecordingEventDelegate<EditCalendarEventViewDelegate> {
 public:
  void didTapDelete() override { note("didTapDelete"); }
  void didConfirmDelete() override { note("didConfirmDelete"); }
  void didCancelDelete() override { note("didCancelDelete"); }
  void didTapTryAgain() override { note("didTapTryAgain"); }
};

class RecordingBudgetDelegate final : public BudgetViewDelegate, public DelegateLog {
 public:
  void didAppear() override { note("didAppear"); }
  void willDisappear() override { note("willDisappear"); }
  void didTapPreviousMonth() override { note("didTapPreviousMonth"); }
  void didTapNextMonth() override { note("didTapNextMonth"); }
  // The month string is logged as given.
  void didSelectMonth(const std::string& month) override { note("didSelectMonth(" + month + ")"); }
  void didTapAddTransaction() override { note("didTapAddTransaction"); }
  void didCloseAddTransaction() override { note("didCloseAddTransaction"); }
};

class RecordingAddTransactionDelegate final : public AddTransactionViewDelegate, public DelegateLog {
 public:
  void didAppear() override { note("didAppear"); }
  void willDisappear() override { note("willDisappear"); }
  void setType(const std::string& type) override { note("setType(" + type + ")"); }
  // Each digit is logged separately, so typing 1 and 2 gives "appendDigit(1)" then
  // "appendDigit(2)".
  void appendDigit(std::int32_t digit) override { note("appendDigit(" + std::to_string(digit) + ")"); }
  // The double-zero key has its own entry rather than two appendDigit(0) entries.
  void appendDoubleZero() override { note("appendDoubleZero"); }
  void deleteDigit() override { note("deleteDigit"); }
  void setCategory(const std::string& category) override { note("setCategory(" + category + ")"); }
  void setMerchant(const std::string& merchant) override { note("setMerchant(" + merchant + ")"); }
  // Same date format as the event forms: "setDate(2024,3,5)".
  void setDate(std::int32_t year, std::int32_t month, std::int32_t day) override {
    note("setDate(" + args(year, month, day) + ")");
  }
  void setNote(const std::string& text) override { note("setNote(" + text + ")"); }
  void save() override { note("save"); }
  void didTapCancel() override { note("didTapCancel"); }
};

}  // namespace pelmora::testing
