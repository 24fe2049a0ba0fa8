/*
 * Turns Place, HouseholdMember and Family records into the JSON text that a scripted transport
 * hands back: a JSON array of objects for places and for members, and a single object holding a
 * members array for a family.
 */
#include "tests/features/household/PagesFakes.h"

#include <nlohmann/json.hpp>

namespace pelmora::testing {

std::string placesAnswer(const std::vector<Place>& places) {
  nlohmann::json rows = nlohmann::json::array();
  for (const Place& place : places) {
    nlohmann::json row = {{"id", place.id},
                          {"name", place.name},
                          {"latitude", place.latitude},
                          {"longitude", place.longitude},
                          {"radiusMeters", place.radiusMeters}};
    // Optional fields are left out rather than written as null: a place without an address has no
    // "address" key, and a version of 0 writes no "version" key, so kGym built with no version
    // serializes with neither.
    if (place.address) row["address"] = *place.address;
    if (place.version != 0) row["version"] = place.version;
    rows.push_back(row);
  }
  return rows.dump();
}

std::string membersAnswer(const std::vector<HouseholdMember>& members) {
  nlohmann::json rows = nlohmann::json::array();
  for (const HouseholdMember& member : members) {
    // The member's id field is written under the key "userId", which is the key the members reply
    // carries.
    rows.push_back({{"userId", member.id},
                    {"name", member.name},
                    {"initial", member.initial},
                    {"latitude", member.latitude},
                    {"longitude", member.longitude}});
  }
  return rows.dump();
}

std::string familyAnswer(const Family& family) {
  nlohmann::json members = nlohmann::json::array();
  for (const FamilyMember& member : family.members) {
    members.push_back(
        {{"userId", member.userId}, {"name", member.name}, {"role", member.role}, {"isYou", member.isYou}});
  }
  // The family's members are nested as an array under "members", next to the family's own id, name
  // and the caller's role.
  return nlohmann::json({{"id", family.id}, {"name", family.name}, {"myRole", family.myRole}, {"members", members}})
      .dump();
}

}  // namespace pelmora::testing
