#pragma once

#include "features/household/home/HomeContracts.h"
#include "features/household/household/HouseholdContracts.h"
#include "features/household/sidemenu/SideMenuContracts.h"
#include "features/planner/addtransaction/AddTransactionContracts.h"
#include "features/planner/budget/BudgetViewModel.h"

#include <QSize>

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace pelmora {

// Fixed demo data and the screens built from it, for looking at screens without a service.
namespace DemoViews {

BudgetViewModel budgetViewModel();
AddTransactionViewModel addTransactionViewModel();
HomeViewModel homeViewModel();
HouseholdViewModel householdViewModel();
std::vector<MenuItemVm> shellMenuItems();

// Each returns a new widget without a parent; the caller owns it. Callbacks do nothing.
QWidget* budgetScreen();
QWidget* homeScreen();
QWidget* householdPage();
QWidget* loginPage();
QWidget* addTransactionPage();
QWidget* shell();
// A budget screen for "budget", else the id capitalised in a centred bold label.
QWidget* previewContent(const std::string& id);

}  // namespace DemoViews

}  // namespace pelmora
