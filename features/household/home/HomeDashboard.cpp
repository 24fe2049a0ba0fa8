/*
 * Turns one dashboard load's gathered data into the home screen's texts: a greeting, three card
 * lines and an activity feed. composeDashboard first counts the unchecked grocery items and drops
 * events already over at the member's local time. It then hands that one filtered list and that
 * count to every text, so the greeting, the calendar card and the feed agree. Each card falls back
 * to its fixed failure text when its request failed, so a failure is not shown as an empty list.
 * signedMoney and timeLabel are the shared formatters for amounts and clock times.
 */
#include "features/household/home/HomeDashboard.h"

#include "features/planner/util/DateFormat.h"
#include "features/support/Formatting.h"
#include "features/support/Parsing.h"
#include "services/values/UnicodeWhitespace.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

namespace {

// Prefixes negative amounts in signedMoney; positive amounts and zero get an ASCII "+" instead.
constexpr const char* kMinus = "\u2212";
// Set between a title and its amount or time in the card lines and the transaction rows.
constexpr const char* kDot = " \u00B7 ";
// The activity feed shows at most this many upcoming events, then at most kTransactionRows
// transactions.
constexpr std::size_t kCalendarRows = 3;
constexpr std::size_t kTransactionRows = 4;
// The year a day is shown without its year in: the member's own, or none when the time is not
// known (every day then shows its year).
std::int32_t currentYearOf(const DashboardData& data) { return data.now ? data.now->year : 0; }

// Date, then the separator and the 12-hour time when the event has one; an all-day event shows the
// date alone. The calendar card passes ", " and the feed passes " ", giving "Mar 5, 9:05 AM" and
// "Mar 5 9:05 AM".
std::string eventWhen(const CalendarEvent& event, const char* separator, std::int32_t currentYear) {
  std::string when = prettyDateShort(event.date, currentYear);
  if (!isBlank(event.time)) when += separator + timeLabel(event.time);
  return when;
}

// Year, month and day, or hour and minute, as one number that orders like the reading; nothing
// when the text is not of that form.
std::optional<std::int64_t> readingOf(const std::string& text, char separator, std::size_t pieces) {
  const std::string trimmed = trimWhitespace(text);
  std::vector<std::string_view> parts = splitText(trimmed, separator);
  if (parts.size() != pieces) return std::nullopt;
  // Each part shifts the total two decimal places. "2025-03-05" reads 2025, 3 and 5 and becomes
  // (2025 × 100 + 3) × 100 + 5 = 20250305, and "14:30" becomes 1430. A wrong count of pieces, or a
  // negative or non-numeric piece, gives nothing.
  std::int64_t value = 0;
  for (std::string_view part : parts) {
    std::optional<std::int32_t> number = parseInt32(part);
    if (!number || *number < 0) return std::nullopt;
    value = value * 100 + *number;
  }
  return value;
}

// An event is over once its day has passed, or, on its day, once its minute has passed; an
// all-day event lasts the whole day. What cannot be read is kept: only the service knows it.
bool isOver(const CalendarEvent& event, const LocalDateTime& now) {
  std::optional<std::int64_t> day = readingOf(event.date, '-', 3);
  if (!day) return false;
  // Today is packed the same way as readingOf, so 5 March 2025 is 20250305 and days compare as
  // plain numbers.
  const std::int64_t today = (static_cast<std::int64_t>(now.year) * 100 + now.month) * 100 + now.day;
  if (*day != today) return *day < today;
  if (isBlank(event.time)) return false;
  std::optional<std::int64_t> minute = readingOf(event.time, ':', 2);
  // The comparison is strict: with now at 14:30 (1430), a 14:00 event is over, while a 14:30 event
  // still shows during its starting minute.
  return minute && *minute < now.hour * 100 + now.minute;
}

std::vector<CalendarEvent> stillToCome(const DashboardData& data) {
  // Without a known time nothing can be judged over, so every event the service sent stays.
  if (!data.now) return data.events;
  std::vector<CalendarEvent> events;
  // The filter keeps the service's order, so front() is the first event in that order that is not
  // over.
  for (const CalendarEvent& event : data.events) {
    if (!isOver(event, *data.now)) events.push_back(event);
  }
  return events;
}

std::string greetingOf(const DashboardData& data, const std::vector<CalendarEvent>& events, std::size_t remaining) {
  std::vector<std::string> parts;
  // Up to three clauses, always in this order. Each appears only when its data does: the summary
  // exists, an event is still to come, an item is unchecked.
  if (data.summary) parts.push_back("you're " + signedMoney(data.summary->netCents) + " net this month");
  if (!events.empty()) parts.push_back("next up is " + events.front().title);
  if (remaining > 0) parts.push_back(std::to_string(remaining) + " on the grocery list");
  if (parts.empty()) return "At your service, sir.";
  std::string sentence = parts[0];
  // Two clauses join with "and", three with commas and a final ", and", and one stands alone. For
  // example: "You're +$12 net this month and next up is Dentist".
  if (parts.size() == 2) sentence += " and " + parts[1];
  if (parts.size() == 3) sentence += ", " + parts[1] + ", and " + parts[2];
  // Every part starts with ASCII ("you're", "next", or a digit), so upper-casing one byte is enough.
  sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
  return "At your service, sir. " + sentence + ".";
}

std::string groceriesLineOf(std::size_t total, std::size_t remaining) {
  // Three cases. An empty list gives "List is empty"; 2 unchecked of 5 gives "2 of 5 to buy"; all
  // 5 checked gives "All 5 picked up".
  if (total == 0) return "List is empty";
  if (remaining > 0) return std::to_string(remaining) + " of " + std::to_string(total) + " to buy";
  return "All " + std::to_string(total) + " picked up";
}

ActivityItem transactionRow(const Transaction& transaction, std::int32_t currentYear) {
  // Only a type of exactly "income" counts as income. Every other type is spending and is shown
  // negated, so 1250 cents spent reads with a leading minus.
  const bool income = transaction.type == "income";
  // A missing or blank merchant falls back to the category as the title.
  const bool named = transaction.merchant && !isBlank(*transaction.merchant);
  const std::string title = named ? *transaction.merchant : transaction.category;
  const std::int64_t amount = transaction.amountCents;
  return ActivityItem{income ? "arrow.down.circle.fill" : "creditcard.fill",
                      title + kDot + signedMoney(income ? amount : -amount),
                      prettyDateShort(transaction.occurredOn, currentYear), false};
}

std::vector<ActivityItem> activityOf(const DashboardData& data, const std::vector<CalendarEvent>& events,
                                     std::size_t remaining) {
  std::vector<ActivityItem> rows;
  const std::int32_t currentYear = currentYearOf(data);
  for (std::size_t i = 0; i < events.size() && i < kCalendarRows; ++i) {
    const CalendarEvent& event = events[i];
    rows.push_back(ActivityItem{"calendar", event.title, eventWhen(event, " ", currentYear), false});
  }
  // Sorted on a copy, newest first, by comparing occurredOn as text; stable_sort keeps the
  // service's order among transactions with the same occurredOn.
  std::vector<Transaction> newestFirst = data.transactions;
  std::stable_sort(newestFirst.begin(), newestFirst.end(),
                   [](const Transaction& a, const Transaction& b) { return a.occurredOn > b.occurredOn; });
  for (std::size_t i = 0; i < newestFirst.size() && i < kTransactionRows; ++i) {
    rows.push_back(transactionRow(newestFirst[i], currentYear));
  }
  // One closing row counts the unchecked items, singular or plural: 1 gives "1 item to buy", 3
  // gives "3 items to buy".
  if (remaining > 0) {
    std::string text = std::to_string(remaining) + " item" + (remaining == 1 ? "" : "s") + " to buy";
    rows.push_back(ActivityItem{"cart.fill", text, "", false});
  }
  return rows;
}

}  // namespace

DashboardTexts composeDashboard(const DashboardData& data) {
  const std::size_t total = data.items.size();
  // Unchecked items are the ones still to buy; total also counts the checked ones.
  const auto remaining = static_cast<std::size_t>(
      std::count_if(data.items.begin(), data.items.end(), [](const GroceryItem& item) { return !item.checked; }));
  // Filtered once here and shared by the greeting, the calendar card and the feed.
  const std::vector<CalendarEvent> events = stillToCome(data);
  DashboardTexts texts;
  texts.greeting = greetingOf(data, events, remaining);
  // A missing summary means the budget request failed, so the card shows its failure text.
  texts.budget =
      data.summary ? "This month" + std::string(kDot) + signedMoney(data.summary->netCents) + " net" : kBudgetUnloaded;
  // Only the flag tells a failed fetch from an empty list, since both leave no items.
  texts.groceries = data.itemsFailed ? kGroceriesUnloaded : groceriesLineOf(total, remaining);
  if (data.eventsFailed) {
    texts.calendar = kCalendarUnloaded;
  } else {
    texts.calendar = events.empty()
                         ? "Nothing scheduled"
                         : events.front().title + kDot + eventWhen(events.front(), ", ", currentYearOf(data));
  }
  // Transactions carry no failure flag: a failed fetch only leaves the feed without transaction
  // rows.
  texts.activity = activityOf(data, events, remaining);
  return texts;
}

std::string signedMoney(std::int64_t cents) {
  // Zero takes "+", since only a negative amount gets the minus sign.
  return std::string(cents < 0 ? kMinus : "+") + dollarText(magnitudeOf(cents), WholeCents::LEFT_OUT);
}

std::string timeLabel(const std::string& hhmm) {
  std::vector<std::string_view> pieces = splitText(hhmm, ':');
  std::optional<std::int32_t> hour = parseInt32(pieces[0]);
  if (!hour) return hhmm;
  // A missing or unreadable minute shows as 00, so "9" gives "9:00 AM".
  const std::int32_t minute = pieces.size() > 1 ? parseInt32(pieces[1]).value_or(0) : 0;
  // Hours 0 and 12 both show as 12, while AM or PM follows the 24-hour value. "00:30" gives "12:30
  // AM", "12:00" gives "12:00 PM" and "14:05" gives "2:05 PM".
  const std::int32_t onClock = *hour % 12 == 0 ? 12 : *hour % 12;
  char minuteText[16];
  std::snprintf(minuteText, sizeof minuteText, "%02d", static_cast<int>(minute));
  return std::to_string(onClock) + ":" + minuteText + (*hour < 12 ? " AM" : " PM");
}

}  // namespace pelmora
