/*
 * Turns each kind of household record into its wire form in two ways: toJson builds an ordered
 * JSON tree, and writeJson appends the same keys in the same order straight onto a JsonText. Both
 * give one text, so a change to either side must be matched on the other. Ids go out as prefixed
 * wire ids, amounts go through clampedCents, and a position's time goes out as UTC instant text.
 * JsonListAnswer owns the list text, which starts as "[" with kFirstRoom bytes reserved. Each add
 * puts a comma before every item but the first and counts any new capacity toward AnswerMemory;
 * reply() closes the bracket and moves the text out, so it comes last.
 */
#include "server/api/RecordJson.h"

#include "server/api/Cents.h"
#include "server/api/WireDates.h"
#include "server/api/WireIds.h"

namespace pelmora::server {

namespace {

// The first room a list's text takes: a short list's whole answer.
constexpr std::size_t kFirstRoom = 2048;

}  // namespace

Json toJson(const GroceryRecord& item) {
  return {{"id", wireId(kIdPrefixGrocery, item.id)},
          {"name", item.name},
          {"quantity", item.quantity},
          {"checked", item.checked},
          {"version", item.version}};
}

Json toJson(const EventRecord& event) {
  return {{"id", wireId(kIdPrefixEvent, event.id)},
          {"title", event.title},
          {"date", event.date},
          {"time", event.time},
          {"notes", event.notes},
          {"version", event.version}};
}

Json toJson(const TransactionRecord& transaction) {
  Json json{{"id", wireId(kIdPrefixTransaction, transaction.id)},
            {"amountCents", clampedCents(transaction.amountCents)},
            {"type", transaction.type},
            {"category", transaction.category}};
  // A missing merchant leaves the key out rather than writing null, and since Json keeps insertion
  // order, occurredOn is set only after it so the key order matches writeJson's.
  if (transaction.merchant) json["merchant"] = *transaction.merchant;
  json["occurredOn"] = transaction.occurredOn;
  if (transaction.note) json["note"] = *transaction.note;
  return json;
}

Json toJson(const PlaceRecord& place) {
  Json json{{"id", wireId(kIdPrefixPlace, place.id)}, {"name", place.name}};
  // As with a transaction's merchant, a missing address leaves the key out, and the later keys are
  // set afterwards to keep the order writeJson uses.
  if (place.address) json["address"] = *place.address;
  json["latitude"] = place.latitude;
  json["longitude"] = place.longitude;
  json["radiusMeters"] = place.radiusMeters;
  json["version"] = place.version;
  return json;
}

Json toJson(const GeofenceRecord& event) {
  return {{"id", wireId(kIdPrefixGeofence, event.id)},
          {"userId", wireId(kIdPrefixUser, event.userId)},
          {"memberName", event.memberName},
          {"placeId", wireId(kIdPrefixPlace, event.placeId)},
          {"placeName", event.placeName},
          {"type", event.type},
          {"occurredAtMs", event.occurredAtMs}};
}

Json toJson(const PositionRecord& position) {
  Json json{{"latitude", position.latitude}, {"longitude", position.longitude}};
  if (position.speedMps) json["speedMps"] = *position.speedMps;
  // instantText drops the milliseconds: 1500 reads as "1970-01-01T00:00:01Z".
  json["recordedAt"] = instantText(position.timestampMs);
  return json;
}

Json tokenJson(const TokenPair& pair) {
  return {{"accessToken", pair.accessToken}, {"refreshToken", pair.refreshToken}};
}

void writeJson(JsonText& json, const GroceryRecord& item) {
  json.beginObject();
  // The keys, their order and their conversions here follow toJson(GroceryRecord) one for one; the
  // same holds for every writeJson below.
  json.wireId("id", kIdPrefixGrocery, item.id);
  json.text("name", item.name);
  json.text("quantity", item.quantity);
  json.flag("checked", item.checked);
  json.integer("version", item.version);
  json.endObject();
}

void writeJson(JsonText& json, const EventRecord& event) {
  json.beginObject();
  json.wireId("id", kIdPrefixEvent, event.id);
  json.text("title", event.title);
  json.text("date", event.date);
  json.text("time", event.time);
  json.text("notes", event.notes);
  json.integer("version", event.version);
  json.endObject();
}

void writeJson(JsonText& json, const TransactionRecord& transaction) {
  json.beginObject();
  json.wireId("id", kIdPrefixTransaction, transaction.id);
  // Clamped as in toJson, so both texts carry the same integer.
  json.integer("amountCents", clampedCents(transaction.amountCents));
  json.text("type", transaction.type);
  json.text("category", transaction.category);
  json.optionalText("merchant", transaction.merchant);
  json.text("occurredOn", transaction.occurredOn);
  json.optionalText("note", transaction.note);
  json.endObject();
}

void writeJson(JsonText& json, const PlaceRecord& place) {
  json.beginObject();
  json.wireId("id", kIdPrefixPlace, place.id);
  json.text("name", place.name);
  json.optionalText("address", place.address);
  json.real("latitude", place.latitude);
  json.real("longitude", place.longitude);
  json.integer("radiusMeters", place.radiusMeters);
  json.integer("version", place.version);
  json.endObject();
}

void writeJson(JsonText& json, const GeofenceRecord& event) {
  json.beginObject();
  json.wireId("id", kIdPrefixGeofence, event.id);
  json.wireId("userId", kIdPrefixUser, event.userId);
  json.text("memberName", event.memberName);
  json.wireId("placeId", kIdPrefixPlace, event.placeId);
  json.text("placeName", event.placeName);
  json.text("type", event.type);
  json.integer("occurredAtMs", event.occurredAtMs);
  json.endObject();
}

void writeJson(JsonText& json, const PositionRecord& position) {
  json.beginObject();
  json.real("latitude", position.latitude);
  json.real("longitude", position.longitude);
  json.optionalReal("speedMps", position.speedMps);
  json.text("recordedAt", instantText(position.timestampMs));
  json.endObject();
}

JsonListAnswer::JsonListAnswer() {
  // The reserved room itself is counted from the start: with counted_ at 0, the whole capacity of
  // at least 2048 bytes goes to AnswerMemory before any item is added.
  text_.reserve(kFirstRoom);
  counted();
}

void JsonListAnswer::counted() {
  // Only capacity beyond what was already counted is counted, so adds that fit the existing room
  // cost nothing; capacity going from 2048 to 4096 counts 2048 more.
  if (text_.capacity() <= counted_) return;
  const std::size_t growth = text_.capacity() - counted_;
  counted_ = text_.capacity();
  AnswerMemory::taken(growth);
}

// Rvalue-qualified because the text is moved out, which leaves the answer spent; callers write
// std::move(answer).reply().
Reply JsonListAnswer::reply() && {
  // An answer with no items reads "[]".
  text_ += ']';
  // The body stays empty; the finished text goes out in its place.
  Reply reply{200, std::nullopt, {}};
  reply.text = std::move(text_);
  return reply;
}

}  // namespace pelmora::server
