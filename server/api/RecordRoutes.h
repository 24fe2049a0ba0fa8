#pragma once

#include "server/api/Call.h"
#include "server/api/HouseholdStore.h"
#include "server/api/RecordJson.h"
#include "server/api/Reply.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace pelmora::server {

// What the edit and delete routes of one kind of household record need to know of it.
template <class Record>
struct RecordKind {
  const char* idPrefix;
  std::optional<Record> (HouseholdStore::*find)(std::int64_t householdId, std::int64_t id);
  void (HouseholdStore::*update)(std::int64_t householdId, const Record& record);
  void (HouseholdStore::*remove)(std::int64_t householdId, std::int64_t id);
  const char* gone;  // the 404's text for an id of no such record (any more)
};

// Replaces the record the path names with what `read` makes of the body and the record as stored.
// An edit that makes the record larger as stored adds data, so past the ceiling it is refused like a
// new one.
template <class Record, class Read>
Reply updateRecord(Call& call, const RecordKind<Record>& kind, Read read) {
  Record stored = call.record(kind.idPrefix, kind.find, kind.gone);
  Record changed = read(call.body(), stored);
  changed.id = stored.id;
  call.store->requireSpaceToReplace(call.householdId, stored, changed);
  (call.store->*kind.update)(call.householdId, changed);
  return jsonReply(200, toJson(changed));
}

template <class Record>
Reply deleteRecord(Call& call, const RecordKind<Record>& kind) {
  (call.store->*kind.remove)(call.householdId, call.record(kind.idPrefix, kind.find, kind.gone).id);
  return noContent();
}

}  // namespace pelmora::server
