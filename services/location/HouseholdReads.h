#pragma once

namespace pelmora {

// How far one of the household's lists has been read: not yet asked for, read at least once, or
// asked for and never read. A list once read stays read: a later failed read keeps its last copy.
enum class ListRead { pending, read, failed };

// Where the household's positions, places and arrivals stand. Until a list is read, the empty copy
// the map holds is no answer; a view says the list could not be loaded while it is `failed`.
struct HouseholdReads {
  ListRead positions = ListRead::pending;
  ListRead places = ListRead::pending;
  ListRead alerts = ListRead::pending;

  bool operator==(const HouseholdReads& other) const = default;
};

}  // namespace pelmora
