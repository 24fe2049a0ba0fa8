#pragma once

#include "platform/http/HttpHeaders.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// The auth schemes named by one WWW-Authenticate value, in order.
std::vector<std::string> challengeSchemes(std::string_view value);

// A 401 is worth a renewal unless it challenges only with schemes other than Bearer.
bool invitesRenewal(const HttpHeaders& headers);

}  // namespace pelmora
