#include "server/api/Call.h"
#include "server/api/RecordJson.h"
#include "server/api/WireText.h"

namespace pelmora::server {

GroceryRecord HouseholdApi::findGrocery(const Call& call) {
  auto id = parseWireId(kIdPrefixGrocery, call.params.at(0));
  auto item = id ? call.store->grocery(call.householdId, *id) : std::nullopt;
  if (!item) throw Refusal(404, "That item is no longer on the list.");
  return *item;
}

Reply HouseholdApi::listGroceries(Call& call) { return jsonListReply(call.store->groceries(call.householdId)); }

Reply HouseholdApi::addGrocery(Call& call) {
  RequestBody body = call.body();
  std::string name = body.text("name");
  std::string quantity = body.text("quantity");
  if (isBlank(name)) throw Refusal(422, "Give the item a name.");
  return jsonReply(201, toJson(call.store->addGrocery(call.householdId, name, quantity, false)));
}

Reply HouseholdApi::updateGrocery(Call& call) {
  GroceryRecord item = findGrocery(call);
  RequestBody body = call.body();
  std::string name = body.text("name");
  std::string quantity = body.text("quantity");
  bool checked = body.flag("checked");
  if (isBlank(name)) throw Refusal(422, "Give the item a name.");
  item.name = name;
  item.quantity = quantity;
  item.checked = checked;
  call.store->updateGrocery(call.householdId, item);
  return jsonReply(200, toJson(item));
}

Reply HouseholdApi::deleteGrocery(Call& call) {
  call.store->deleteGrocery(call.householdId, findGrocery(call).id);
  return noContent();
}

Reply HouseholdApi::clearCompletedGroceries(Call& call) {
  call.store->clearCheckedGroceries(call.householdId);
  return noContent();
}

Reply HouseholdApi::clearGroceries(Call& call) {
  call.store->clearGroceries(call.householdId);
  return noContent();
}

}  // namespace pelmora::server
