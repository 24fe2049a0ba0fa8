#pragma once

#include "desktop/screens/shared/FilledView.h"
#include "desktop/screens/shared/TabRows.h"
#include "features/planner/groceries/GroceriesViewModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace pelmora {

class GroceryRowView;
class TamselList;
class TamselScroll;

// The groceries tab: the "Groceries" bar with its plus button over a column showing the list, a
// spinner while it loads, an error with "Retry", or an empty card.
class GroceriesScreen final : public FilledView {
  Q_OBJECT

 public:
  using IdAction = std::function<void(const std::string&)>;

  GroceriesScreen(std::function<void()> onAdd, IdAction onToggle, IdAction onSelect, std::function<void()> onRetry,
                  QWidget* parent = nullptr);

  void render(const GroceriesViewModel& viewModel);

  TamselScroll* scroll() const { return scroll_; }
  // The rows of the list now shown, in order; empty when no list is shown.
  std::vector<GroceryRowView*> rowViews() const;

 private:
  QWidget* spinnerRow();
  void showItems(const std::vector<GroceryRow>& items);
  bool showsSameItems(const std::vector<GroceryRow>& items) const;
  GroceryRowView* makeRow(const GroceryRow& row);

  std::function<void()> onAdd_;
  IdAction onToggle_;
  IdAction onSelect_;
  std::function<void()> onRetry_;
  TamselScroll* scroll_;
  TabRows rows_;
  // The list on screen, kept so a render that changes items but not their order updates its
  // rows in place: the rows keep their focus and the column its place.
  QPointer<TamselList> list_;
  std::vector<QPointer<GroceryRowView>> listRows_;
  bool listShown_ = false;
};

}  // namespace pelmora
