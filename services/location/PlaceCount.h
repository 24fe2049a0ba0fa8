#pragma once

#include "platform/async/Task.h"
#include "services/api/ApiClients.h"

#include <cstddef>
#include <memory>

namespace pelmora {

// How many places the household has saved. A refused answer is a failure here, unlike the location
// service's own reload, which keeps the list it had.
Task<std::size_t> countPlaces(std::shared_ptr<AuthenticatedApiClient> api);

}  // namespace pelmora
