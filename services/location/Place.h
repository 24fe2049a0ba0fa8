#pragma once

#include "services/values/Record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// A saved place with a circular geofence of `radiusMeters` whole metres around its centre. `version`
// is the state the service gave this copy (0: it gave none), named by a change or delete made from it.
struct Place {
  Place() = default;
  Place(std::string id, std::string name, std::optional<std::string> address, double latitude, double longitude,
        std::int32_t radiusMeters, std::int64_t version = 0)
      : id(std::move(id)),
        name(std::move(name)),
        address(std::move(address)),
        latitude(latitude),
        longitude(longitude),
        radiusMeters(radiusMeters),
        version(version) {}

  std::string id;
  std::string name;
  std::optional<std::string> address;
  double latitude = 0;
  double longitude = 0;
  std::int32_t radiusMeters = 0;
  std::int64_t version = 0;

  PELMORA_RECORD(Place, id, name, address, latitude, longitude, radiusMeters, version)
};

}  // namespace pelmora
