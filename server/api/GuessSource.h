#pragma once

#include <string>
#include <string_view>

namespace pelmora::server {

// The source that a client's guesses are counted under. An address is no identity: every loopback
// address (127/8) is one machine, and one IPv6 host holds a whole /64, so each of those counts as
// one source; any other address counts as itself. Text that is no address counts as itself.
std::string guessSource(std::string_view peerAddress);

}  // namespace pelmora::server
