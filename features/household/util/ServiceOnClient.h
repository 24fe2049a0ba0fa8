#pragma once

#include "services/api/ApiClients.h"

#include <memory>

namespace pelmora {

// A service made over an authenticated client keeps only a reference to it; the returned pointer
// keeps the client alive for as long as the service lives.
template <class Service>
std::shared_ptr<Service> makeServiceOn(const std::shared_ptr<AuthenticatedApiClient>& client) {
  return std::shared_ptr<Service>(new Service(*client), [client](Service* service) { delete service; });
}

}  // namespace pelmora
