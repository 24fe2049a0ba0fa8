#pragma once

#include "services/location/HouseholdMember.h"
#include "services/location/LocationAlert.h"
#include "services/location/Place.h"
#include "services/values/Record.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// Everything the map shows at one moment. The lists keep the order they were produced in.
struct Household {
  Household() = default;
  Household(std::vector<HouseholdMember> members, std::vector<Place> places, std::vector<LocationAlert> alerts)
      : members(std::move(members)), places(std::move(places)), alerts(std::move(alerts)) {}

  std::vector<HouseholdMember> members;
  std::vector<Place> places;
  std::vector<LocationAlert> alerts;

  PELMORA_RECORD(Household, members, places, alerts)
};

}  // namespace pelmora
