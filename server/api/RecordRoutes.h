#pragma once

#include "server/api/Call.h"
#include "server/api/HouseholdStore.h"
#include "server/api/RecordJson.h"
#include "server/api/Reply.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace pelmora::server {

// What the edit and delete routes of one kind of household record need to know of it.
template <class Record>
struct RecordKind {
  const char* idPrefix;
  std::optional<Record> (HouseholdStore::*find)(std::int64_t householdId, std::int64_t id);
  void (HouseholdStore::*update)(std::int64_t householdId, const Record& record);
  void (HouseholdStore::*remove)(std::int64_t householdId, std::int64_t id);
  const char* gone;     // the 404's text for an id of no such record (any more)
  const char* changed;  // the 409's text for a change or delete made from an older state of the record
};

// A change names the state it was made from as "version" in its body, a delete as `?version=` in
// its address. A request that names none is served as it always was: the later change wins whole.
// One that names an older state than the stored one would undo a change its sender never saw, and
// is refused (409) in the kind's words; the sender reads the record again and decides.
template <class Record>
void requireSeenState(const Record& stored, std::optional<std::int64_t> seen, const char* changed) {
  if (seen && *seen != stored.version) throw Refusal(409, changed);
}

inline std::optional<std::int64_t> seenStateOfDelete(const Call& call) {
  std::optional<std::string> text = call.query("version");
  if (!text) return std::nullopt;
  std::int64_t version = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), version);
  if (error != std::errc() || end != text->data() + text->size() || text->empty())
    throw Refusal(400, "The version must be a whole number.");
  return version;
}

// Replaces the record the path names with what `read` makes of the body and the record as stored.
// An edit that makes the record larger as stored adds data, so past the ceiling it is refused like a
// new one.
template <class Record, class Read>
Reply updateRecord(Call& call, const RecordKind<Record>& kind, Read read) {
  Record stored = call.record(kind.idPrefix, kind.find, kind.gone);
  const RequestBody& body = call.body();
  requireSeenState(stored, body.optionalInteger("version"), kind.changed);
  Record changed = read(body, stored);
  changed.id = stored.id;
  changed.version = stored.version + 1;
  call.store->requireSpaceToReplace(call.householdId, stored, changed);
  (call.store->*kind.update)(call.householdId, changed);
  return jsonReply(200, toJson(changed));
}

template <class Record>
Reply deleteRecord(Call& call, const RecordKind<Record>& kind) {
  std::optional<std::int64_t> seen = seenStateOfDelete(call);
  Record stored = call.record(kind.idPrefix, kind.find, kind.gone);
  requireSeenState(stored, seen, kind.changed);
  (call.store->*kind.remove)(call.householdId, stored.id);
  return noContent();
}

}  // namespace pelmora::server
