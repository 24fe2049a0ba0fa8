#pragma once

#include "desktop/screens/shared/FilledView.h"
#include "desktop/screens/shared/TabColumn.h"
#include "features/planner/groceries/GroceriesViewModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

class GroceryRowView;
class TamselList;
class TamselScroll;
class TamselSpinner;

// The groceries tab: the "Groceries" bar with its plus button over a column showing the list (with
// a notice over it when there is one), a spinner while it loads, an error with "Retry", or an
// empty card. The keyboard in the column stays in it as one state replaces another: on the spinner
// while the list loads, on "Retry" when it failed, on the list's current row when it is back, so a
// reader speaks the list, and on the plus button when the list came back empty.
class GroceriesScreen final : public FilledView {
  Q_OBJECT

 public:
  using IdAction = std::function<void(const std::string&)>;

  GroceriesScreen(std::function<void()> onAdd, IdAction onToggle, IdAction onSelect, std::function<void()> onRetry,
                  QWidget* parent = nullptr);

  void render(const GroceriesViewModel& viewModel);

  TamselScroll* scroll() const { return scroll_; }
  // The list of items, while it is shown.
  TamselList* list() const;
  // The row widgets of the list now shown, in order: the rows in view (and the row Tab enters
  // on); empty when no list is shown.
  std::vector<GroceryRowView*> rowViews() const;

 private:
  static std::unique_ptr<QWidget> spinnerRow(TamselSpinner* spinner);
  void showItems(const std::vector<GroceryRow>& items, const std::optional<std::string>& notice);
  static std::vector<TabColumn::Row> noticeRows(const std::optional<std::string>& notice);
  GroceryRowView* makeRow();
  int rowHeight();

  std::function<void()> onAdd_;
  IdAction onToggle_;
  IdAction onSelect_;
  std::function<void()> onRetry_;
  QWidget* addButton_ = nullptr;
  TamselScroll* scroll_;
  TabColumn rows_;
  // The one list, kept across renders (a loading state lends its place for a moment): a render
  // gives it the new items and the rows in view are bound again in place, keeping their focus.
  QPointer<TamselList> list_;
  bool listShown_ = false;
  // The notice over the list now shown.
  std::optional<std::string> shownNotice_;
  int rowHeight_ = 0;
};

}  // namespace pelmora
