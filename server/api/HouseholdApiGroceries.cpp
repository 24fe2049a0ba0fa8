/*
 * Serves a household's grocery list over the API. Each handler reads and bounds what the request
 * body gives, and adding checks the household's row count against its bound first. Edits and
 * deletes go through the shared record routes. kGroceries tells those routes which store calls
 * fetch, update and delete a grocery row, and what to say when a row is gone or was changed after
 * it was read.
 */
#include "server/api/Bounds.h"
#include "server/api/Call.h"
#include "server/api/HouseholdApi.h"
#include "server/api/RecordJson.h"
#include "server/api/RecordRoutes.h"
#include "server/api/WireIds.h"
#include "server/api/WireText.h"

#include <string>
#include <utility>

namespace pelmora::server {

namespace {

struct GroceryFields {
  std::string name;
  std::string quantity;
};

// Both texts are bounded before the name is checked, so an over-long name is refused for its
// length before it is looked at for blanks. A name that isBlank rejects gives 422.
GroceryFields readGrocery(const RequestBody& body) {
  GroceryFields fields{boundedText(body.text("name"), bounds::kGroceryName, "item's name"),
                       boundedText(body.text("quantity"), bounds::kGroceryQuantity, "quantity")};
  if (isBlank(fields.name)) throw Refusal(422, "Give the item a name.");
  return fields;
}

const RecordKind<GroceryRecord> kGroceries{kIdPrefixGrocery,
                                           &HouseholdStore::grocery,
                                           &HouseholdStore::updateGrocery,
                                           &HouseholdStore::deleteGrocery,
                                           "That item is no longer on the list.",
                                           "Someone changed this item since you opened it."};

}  // namespace

Reply HouseholdApi::listGroceries(Call& call) {
  JsonListAnswer answer;
  call.store->groceries(call.householdId, answer.adder<GroceryRecord>());
  return std::move(answer).reply();
}

Reply HouseholdApi::addGrocery(Call& call) {
  GroceryFields fields = readGrocery(call.body());
  // The row count is read before the insert and set against bounds::kGroceries, so a full list is
  // refused before anything is written.
  requireRoom(call.store->rowCount(HouseholdRows::Groceries, call.householdId), bounds::kGroceries, "items on its list",
              "Remove one you no longer need to add another.");
  // A new item always starts unchecked. The store gives back the record with its new id.
  return jsonReply(201, toJson(call.store->addGrocery(call.householdId, fields.name, fields.quantity, false)));
}

Reply HouseholdApi::updateGrocery(Call& call) {
  // The stored item is the starting point, so its id and version pass through to updateRecord
  // untouched. Only checked, name and quantity come from the body.
  return updateRecord(call, kGroceries, [](const RequestBody& body, GroceryRecord item) {
    GroceryFields fields = readGrocery(body);
    item.checked = body.flag("checked");
    item.name = std::move(fields.name);
    item.quantity = std::move(fields.quantity);
    return item;
  });
}

Reply HouseholdApi::deleteGrocery(Call& call) { return deleteRecord(call, kGroceries); }

// Only rows marked checked go. clearGroceries below empties the whole list.
Reply HouseholdApi::clearCompletedGroceries(Call& call) {
  call.store->clearCheckedGroceries(call.householdId);
  return noContent();
}

Reply HouseholdApi::clearGroceries(Call& call) {
  call.store->clearGroceries(call.householdId);
  return noContent();
}

}  // namespace pelmora::server
