#pragma once

#include "services/values/Record.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace pelmora {

// One person as a marker on the map. `id` is "me" for the member that stands for this device;
// `status` is empty when there is no status line.
struct HouseholdMember {
  HouseholdMember() = default;
  HouseholdMember(std::string id, std::string name, std::string initial, double latitude, double longitude,
                  std::string status)
      : id(std::move(id)),
        name(std::move(name)),
        initial(std::move(initial)),
        latitude(latitude),
        longitude(longitude),
        status(std::move(status)) {}

  std::string id;
  std::string name;
  std::string initial;
  double latitude = 0;
  double longitude = 0;
  std::string status;

  PELMORA_RECORD(HouseholdMember, id, name, initial, latitude, longitude, status)
};

}  // namespace pelmora
