#include "services/api/HttpAuthenticatedApiClient.h"

#include <utility>

namespace pelmora {

HttpAuthenticatedApiClient::HttpAuthenticatedApiClient(std::shared_ptr<HttpClient> baseClient, std::string baseUrl,
                                                       std::shared_ptr<SessionManagerInterface> sessionManager,
                                                       std::shared_ptr<SessionExpiryServiceInterface> sessionExpiry)
    : baseUrl_(std::move(baseUrl)),
      sessionManager_(std::move(sessionManager)),
      sessionExpiry_(std::move(sessionExpiry)),
      apiHost_(urlHost(baseUrl_)),
      http_(std::make_unique<BearerHttpClient>(std::move(baseClient), url("/auth/refresh"), apiHost_, sessionManager_,
                                               sessionExpiry_)) {}

}  // namespace pelmora
