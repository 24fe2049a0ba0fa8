/*
 * Works out what joining another household would delete and words the question about it.
 * discardedByJoining reads the user's household and, when the user is alone in it, counts its
 * grocery items, events, budget transactions and saved places. discardQuestionText turns those
 * counts into one sentence.
 */
#include "features/household/join/HouseholdContents.h"

#include "services/budget/BudgetService.h"
#include "services/calendar/CalendarService.h"
#include "services/groceries/GroceriesService.h"
#include "services/location/PlaceCount.h"

#include <utility>
#include <vector>

namespace pelmora {

namespace {

// Count with the matching noun: 1 gives "1 event", 3 gives "3 events", and 0 takes the plural.
std::string counted(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

HouseholdContents::HouseholdContents(std::shared_ptr<FamilyServiceInterface> familyService,
                                     std::shared_ptr<AuthenticatedApiClient> api)
    : familyService_(std::move(familyService)), api_(std::move(api)) {}

Task<std::optional<DiscardedHousehold>> HouseholdContents::discardedByJoining() {
  Family family = co_await familyService_->family();
  // Others keep the household: leaving it deletes nothing.
  if (family.memberCount() > 1) co_return std::nullopt;
  // Named first: a temporary inside a co_await expression is not safe with this compiler.
  GroceriesService groceries(api_);
  CalendarService calendar(api_);
  BudgetService budget(api_);
  // All four reads are created before the first one is awaited.
  auto items = groceries.fetch();
  auto events = calendar.fetch();
  // Only whether the result is empty is used below.
  auto transactions = budget.transactions(std::nullopt, 1).first();
  auto places = countPlaces(api_);
  DiscardedHousehold household;
  household.name = family.name;
  household.items = (co_await std::move(items)).size();
  household.events = (co_await std::move(events)).size();
  household.hasTransactions = !(co_await std::move(transactions)).empty();
  household.places = co_await std::move(places);
  // A household the user is alone in but that holds nothing needs no question.
  if (!household.holdsData()) co_return std::nullopt;
  co_return household;
}

std::string discardQuestionText(const DiscardedHousehold& household) {
  std::vector<std::string> parts;
  if (household.items > 0) parts.push_back(counted(household.items, "grocery item", "grocery items"));
  if (household.events > 0) parts.push_back(counted(household.events, "event", "events"));
  if (household.hasTransactions) parts.push_back("its budget");
  if (household.places > 0) parts.push_back(counted(household.places, "saved place", "saved places"));
  std::string list;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The last part joins with " and ", the others with ", ": parts {2 grocery items, its budget,
    // 1 saved place} give "2 grocery items, its budget and 1 saved place".
    if (i > 0) list += i + 1 == parts.size() ? " and " : ", ";
    list += parts[i];
  }
  // parts is non-empty for any household discardedByJoining returns, since holdsData requires one
  // of the four to be set.
  return "You're the only member of \u201c" + household.name + "\u201d. Joining another household deletes it with " +
         list + ". This can't be undone.";
}

}  // namespace pelmora
