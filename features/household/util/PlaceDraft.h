#pragma once

#include "services/values/Record.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {

// A place as the user sets it in the picker, before the service keeps it (and gives it an id):
// what a new place is made of, and what an edit of a saved one sends.
struct PlaceDraft {
  std::string name;
  std::optional<std::string> address;
  double latitude = 0;
  double longitude = 0;
  std::int32_t radiusMeters = 0;

  PELMORA_RECORD(PlaceDraft, name, address, latitude, longitude, radiusMeters)
};

}  // namespace pelmora
