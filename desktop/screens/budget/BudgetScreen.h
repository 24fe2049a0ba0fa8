#pragma once

#include "desktop/screens/shared/FilledView.h"
#include "desktop/screens/shared/TabColumn.h"
#include "features/planner/budget/BudgetViewModel.h"

#include <QString>

#include <functional>
#include <memory>

namespace pelmora {

class TamselLabel;
class TamselScroll;

// The budget tab: the "Budget" bar with its plus button over a column with the month navigator,
// then a spinner, an error, or the month's tiles, trend chart, categories and transactions.
class BudgetScreen final : public FilledView {
  Q_OBJECT

 public:
  BudgetScreen(std::function<void()> onPrev, std::function<void()> onNext, std::function<void()> onAdd,
               QWidget* parent = nullptr);

  void render(const BudgetViewModel& viewModel);

  TamselScroll* scroll() const { return scroll_; }
  QWidget* monthNavigator() const { return monthNav_; }
  TamselLabel* monthLabel() const { return monthLabel_; }

 private:
  QWidget* makeMonthNav();
  std::vector<TabColumn::Row> monthRows(const BudgetViewModel& viewModel);
  static std::unique_ptr<QWidget> statTiles(const BudgetViewModel& viewModel);
  static std::unique_ptr<QWidget> trendCard(const BudgetViewModel& viewModel);
  // What a reader is told of a month once it is in: its name and totals, that it has no
  // transactions, or (the banner says what went wrong) its name alone.
  static QString monthNews(const BudgetViewModel& viewModel);
  // Tells a reader `news` wherever the keyboard is, once: a render that brings the same again says
  // nothing.
  void tell(const QString& news);

  std::function<void()> onPrev_;
  std::function<void()> onNext_;
  std::function<void()> onAdd_;
  TamselScroll* scroll_;
  TabColumn rows_;
  // The navigator stays from render to render (only its label changes), so a keyboard user
  // stepping through months keeps the focus on the arrow.
  TamselLabel* monthLabel_ = nullptr;
  QWidget* monthNav_;
  QString told_;
};

}  // namespace pelmora
