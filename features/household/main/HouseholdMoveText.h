#pragma once

#include "services/api/HouseholdScope.h"

#include <string>

namespace pelmora {

// What the screens built anew after the member's household changed under them say: that they are
// no longer in the household shown before, why as far as the answers tell, and the one they are in
// now. A member alone in the household they are in now was removed or left it elsewhere (the
// service starts a household of their own either way); one with others joined it elsewhere.
std::string householdMoveText(const HouseholdScope::Move& move);

}  // namespace pelmora
