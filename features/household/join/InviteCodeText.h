#pragma once

#include <string>

namespace pelmora {

// The invite code in what was typed or pasted into the join field. The invite page hands out a
// link ending in the code ("https://…/join/CODE"), and people paste that link as often as the
// code: from a link the code is its last path segment, decoded; anything without a "/" is a bare
// code and goes as it was typed (the service forgives case and surrounding blanks).
std::string inviteCodeFrom(const std::string& typed);

}  // namespace pelmora
