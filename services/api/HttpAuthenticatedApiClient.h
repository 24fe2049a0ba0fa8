#pragma once

#include "services/api/ApiClients.h"
#include "services/api/BearerHttpClient.h"
#include "services/session/SessionExpiryServiceInterface.h"
#include "services/session/SessionManagerInterface.h"

#include <memory>
#include <string>

namespace pelmora {

// The signed-in user's client: requests to the API host (the host of the base URL) carry the
// bearer token, and a 401 is answered by one renewal and one repeat. Each client holds its own
// token pair, loaded from the session on first use.
class HttpAuthenticatedApiClient final : public AuthenticatedApiClient {
 public:
  HttpAuthenticatedApiClient(std::shared_ptr<HttpClient> baseClient, std::string baseUrl,
                             std::shared_ptr<SessionManagerInterface> sessionManager,
                             std::shared_ptr<SessionExpiryServiceInterface> sessionExpiry,
                             std::shared_ptr<HouseholdScope> household = nullptr);

  BearerHttpClient& http() override { return *http_; }
  std::string url(const std::string& path) const override { return baseUrl_ + path; }
  // The session's tokens and the pair this client holds.
  std::string redactTokens(std::string text) const override;
  std::shared_ptr<HouseholdScope> household() const override { return household_; }

  const std::string& apiHost() const { return apiHost_; }

 private:
  std::string baseUrl_;
  std::shared_ptr<SessionManagerInterface> sessionManager_;
  std::shared_ptr<SessionExpiryServiceInterface> sessionExpiry_;
  std::string apiHost_;
  std::unique_ptr<BearerHttpClient> http_;
  std::shared_ptr<HouseholdScope> household_;
};

}  // namespace pelmora
