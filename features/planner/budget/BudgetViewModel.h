#pragma once

#include "services/values/Record.h"

#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// One entry of the month picker: a month key and its label.
struct BudgetMonthOption {
  std::string raw;
  std::string label;

  PELMORA_RECORD(BudgetMonthOption, raw, label)
};

// One bar: the category's spending, scaled to the largest category's.
struct BudgetCategoryRow {
  std::string category;
  std::string amount;
  double fraction = 0;

  PELMORA_RECORD(BudgetCategoryRow, category, amount, fraction)
};

// One month of the trend, in whole currency units.
struct BudgetTrendPoint {
  std::string label;
  double spent = 0;
  double income = 0;

  PELMORA_RECORD(BudgetTrendPoint, label, spent, income)
};

struct BudgetTransactionRow {
  std::string id;
  std::string title;
  std::string subtitle;
  std::string amount;
  bool isExpense = false;

  PELMORA_RECORD(BudgetTransactionRow, id, title, subtitle, amount, isExpense)
};

struct BudgetViewModel {
  std::string title = "Budget";
  std::string month;
  std::string monthLabel;
  std::vector<BudgetMonthOption> monthOptions;
  std::string spent = "$0.00";
  std::string income = "$0.00";
  std::string net = "$0.00";
  bool netIsPositive = true;
  std::vector<BudgetCategoryRow> categories;
  std::vector<BudgetTrendPoint> trend;
  std::vector<BudgetTransactionRow> transactions;
  bool isLoading = false;
  std::optional<std::string> errorMessage;

  PELMORA_RECORD(BudgetViewModel, title, month, monthLabel, monthOptions, spent, income, net, netIsPositive, categories,
                 trend, transactions, isLoading, errorMessage)
};

}  // namespace pelmora
