/*
 * Turns the home page's permission and map-center enums into their upper-case names.
 */
#include "features/household/home/HomeContracts.h"

namespace pelmora {

std::string toString(LocationPermissionState state) {
  switch (state) {
    case LocationPermissionState::PRIMING:
      return "PRIMING";
    case LocationPermissionState::GRANTED:
      return "GRANTED";
    case LocationPermissionState::DENIED:
      return "DENIED";
  }
  // Reached only for a value outside the three listed cases, which falls back to the PRIMING name.
  return "PRIMING";
}

// Any kind other than ME prints as ALL.
std::string toString(MapCenterKind kind) { return kind == MapCenterKind::ME ? "ME" : "ALL"; }

}  // namespace pelmora
