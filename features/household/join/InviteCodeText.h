#pragma once

#include <optional>
#include <string>

namespace pelmora {

// What to do when a join field holds nothing that reads as an invite code.
inline constexpr const char* kInviteCodeExpectedText =
    "Enter the invite code (letters and digits, like HJJR-NZDB) or paste the invite link.";

// The invite code in what was typed or pasted into an invite-code field, as the service keeps it:
// upper case, without the spaces and dashes people copy it with ("hjjr-nzdb", "HJJR NZDB"). The
// invite page hands out a link ending in the code ("https://…/join/CODE"), and people paste that
// link as often as the code, with the words of the message around it: from a link the code is
// its last path segment, decoded. Nothing when what is left is not letters and digits.
std::optional<std::string> inviteCodeFrom(const std::string& typed);

}  // namespace pelmora
