#pragma once

#include "features/household/home/HomeContracts.h"
#include "platform/time/LocalDateTime.h"
#include "services/budget/BudgetSummary.h"
#include "services/budget/Transaction.h"
#include "services/calendar/CalendarEvent.h"
#include "services/groceries/GroceryItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// What one dashboard load gathered; a request that failed left its empty value, and the flags say
// which failed, so a failure never reads as an empty list. The summary is nothing only on failure.
struct DashboardData {
  std::optional<BudgetSummary> summary;
  std::vector<CalendarEvent> events;
  std::vector<GroceryItem> items;
  std::vector<Transaction> transactions;
  bool eventsFailed = false;
  bool itemsFailed = false;
  // The member's local now: events already over by then are left out, whatever the service sent.
  std::optional<LocalDateTime> now = std::nullopt;
};

// What a card says when its request failed.
inline constexpr const char* kBudgetUnloaded = "Couldn't load the budget";
inline constexpr const char* kGroceriesUnloaded = "Couldn't load the list";
inline constexpr const char* kCalendarUnloaded = "Couldn't load the calendar";

// The dashboard's texts, as home presents them in one step.
struct DashboardTexts {
  std::string greeting;
  std::string budget;
  std::string groceries;
  std::string calendar;
  std::vector<ActivityItem> activity;
};

// Days are shown as "Mar 5", with the year ("Mar 5, 2025") when it is not the member's own current
// year (every year when `now` is not known).
DashboardTexts composeDashboard(const DashboardData& data);

// "+" or "−" (U+2212), "$", the grouped dollars and, unless whole, two digits of cents. Works in
// 64 bits, so every 32-bit amount and its negation have a text.
std::string signedMoney(std::int64_t cents);
// "09:05" gives "9:05 AM"; text whose hour is not a number comes back unchanged.
std::string timeLabel(const std::string& hhmm);

}  // namespace pelmora
