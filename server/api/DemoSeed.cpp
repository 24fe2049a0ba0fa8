/*
 * Fills a store with one demo household. The owner is created first, and the household comes from
 * the owner's record. Two more members are then moved into it, and the household is renamed.
 * Lists, a six-month budget and a map of places and positions follow. All dates and times come
 * from the store's own clock, so the data always sits around the present day. seedMap needs the
 * two extra members that seedDemo pushes, in that order.
 */
#include "server/api/DemoSeed.h"

#include "server/api/HouseholdStore.h"
#include "server/api/WireDates.h"

#include <optional>
#include <string_view>
#include <utility>

namespace pelmora::server {

namespace {

constexpr int kBudgetMonths = 6;

void seedLists(HouseholdStore& store, std::int64_t householdId, std::chrono::year_month_day today) {
  store.addGrocery(householdId, "Milk", "2 l", false);
  store.addGrocery(householdId, "Eggs", "12", false);
  store.addGrocery(householdId, "Bread", "", false);
  store.addGrocery(householdId, "Tomatoes", "1 kg", true);
  store.addGrocery(householdId, "Coffee beans", "", false);
  // Events fall from two days before today to ten days after it.
  store.addEvent(householdId, {0, "Plumber visit", daysFrom(today, -2), "14:00", ""});
  store.addEvent(householdId, {0, "Dentist", daysFrom(today, 1), "09:30", "Bring the insurance card"});
  store.addEvent(householdId, {0, "Parents' evening", daysFrom(today, 3), "18:00", ""});
  store.addEvent(householdId, {0, "Football match", daysFrom(today, 6), "10:00", "Sam plays at home"});
  store.addEvent(householdId, {0, "Trip to the coast", daysFrom(today, 10), "", ""});
}

// Six months of a plausible budget, the current one only up to today.
void seedBudget(HouseholdStore& store, std::int64_t householdId, std::chrono::year_month_day today) {
  struct Line {
    int day;
    std::int64_t cents;
    const char* type;
    const char* category;
    std::optional<std::string> merchant;
    std::optional<std::string> note;
  };
  const Line lines[] = {
      {1, 420000, "income", "Salary", std::nullopt, std::nullopt},
      {3, 18450, "expense", "Groceries", "Corner Market", std::nullopt},
      {7, 9200, "expense", "Utilities", "City Power", std::nullopt},
      {12, 4500, "expense", "Transport", std::nullopt, std::nullopt},
      {16, 6380, "expense", "Dining", "Harbour Kitchen", "Birthday dinner"},
      {21, 12990, "expense", "Groceries", "Corner Market", std::nullopt},
      {26, 3500, "expense", "Entertainment", std::nullopt, std::nullopt},
  };
  // The day as a plain int, compared with each line's day so the current month stops at today.
  auto todayDay = static_cast<int>(static_cast<unsigned>(today.day()));
  // Its first seven characters give the year and month, which each line extends with "-" and a
  // two-digit day. No line's day is above 26, so every month has every day.
  std::string currentMonth = dateText(today).substr(0, 7);
  for (int back = kBudgetMonths - 1; back >= 0; --back) {
    std::string month = shiftMonth(currentMonth, -back);
    for (const Line& line : lines) {
      // Only the current month is cut short: on the 15th, lines for days 1, 3, 7 and 12 are kept,
      // and later ones are skipped.
      if (back == 0 && line.day > todayDay) continue;
      bool expense = std::string_view(line.type) == "expense";
      // Expenses shift a little each month so the months differ: three months back, the 18450
      // groceries line gains (3 * 731) % 2000 = 193 and becomes 18643. Income and the current
      // month stay as listed.
      std::int64_t cents = line.cents + (expense ? (back * 731) % 2000 : 0);
      store.addTransaction(householdId, {0, cents, line.type, line.category, line.merchant,
                                         month + "-" + padded(line.day, 2), line.note});
    }
  }
}

// Positions are reported in time order, so the arrivals and departures read as a day's story.
void seedMap(HouseholdStore& store, std::int64_t householdId, const DemoUsers& users, std::int64_t now) {
  constexpr std::int64_t kHour = 60 * 60 * 1000;
  std::int64_t alex = users.ownerId;
  // at() throws unless seedDemo has added both extra members, Sam first.
  std::int64_t sam = users.otherMemberIds.at(0);
  std::int64_t noor = users.otherMemberIds.at(1);
  store.addPlace(householdId, {0, "Home", "12 Orchard Lane", 38.7139, -9.1394, 120});
  store.addPlace(householdId, {0, "School", "40 Park Road", 38.7267, -9.1500, 200});
  store.addPlace(householdId, {0, "Office", std::nullopt, 38.7370, -9.1427, 150});
  // Each position lies within a few thousandths of a degree of a place: Noor at the Office then at
  // Home, Sam at Home then at School, Alex at the Office. They are five, three, two, one and a
  // half hours old, in that order.
  store.recordPosition(noor, {38.7371, -9.1429, std::nullopt, now - 5 * kHour});
  store.recordPosition(sam, {38.7140, -9.1392, std::nullopt, now - 3 * kHour});
  store.recordPosition(sam, {38.7266, -9.1502, std::nullopt, now - 2 * kHour});
  store.recordPosition(noor, {38.7138, -9.1396, std::nullopt, now - kHour});
  store.recordPosition(alex, {38.7369, -9.1425, std::nullopt, now - kHour / 2});
}

}  // namespace

DemoUsers seedDemo(HouseholdStore& store, const std::string& passwordHash) {
  std::int64_t now = store.now();
  std::chrono::year_month_day today = localDate(now);
  DemoUsers users;
  users.ownerId = store.createUser(kDemoEmail, passwordHash, "Alex Rivera");
  // The owner's household is the one createUser gave them; the other members join it instead of
  // keeping their own.
  std::int64_t householdId = store.user(users.ownerId)->householdId;
  for (const auto& [email, name] :
       {std::pair{"sam@example.com", "Sam Rivera"}, std::pair{"noor@example.com", "Noor Rivera"}}) {
    users.otherMemberIds.push_back(store.createUser(email, passwordHash, name));
    store.moveInto(users.otherMemberIds.back(), householdId);
  }
  store.renameHousehold(householdId, "The Rivera household");
  seedLists(store, householdId, today);
  seedBudget(store, householdId, today);
  seedMap(store, householdId, users, now);
  return users;
}

}  // namespace pelmora::server
