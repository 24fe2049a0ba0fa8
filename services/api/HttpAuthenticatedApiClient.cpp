/*
 * Builds the signed-in user's client around a BearerHttpClient that signs requests to the base
 * URL's host and renews through that URL's /auth/refresh, and scrubs tokens out of text meant for
 * screens.
 */
#include "services/api/HttpAuthenticatedApiClient.h"

#include "services/values/Redacted.h"

#include <utility>
#include <vector>

namespace pelmora {

// Members start in declaration order: apiHost_ and http_ read baseUrl_ (through url()),
// sessionManager_ and sessionExpiry_, which are declared before them, so reordering the
// declarations would hand them moved-from or empty values.
HttpAuthenticatedApiClient::HttpAuthenticatedApiClient(std::shared_ptr<HttpClient> baseClient, std::string baseUrl,
                                                       std::shared_ptr<SessionManagerInterface> sessionManager,
                                                       std::shared_ptr<SessionExpiryServiceInterface> sessionExpiry,
                                                       std::shared_ptr<HouseholdScope> household)
    : baseUrl_(std::move(baseUrl)),
      sessionManager_(std::move(sessionManager)),
      sessionExpiry_(std::move(sessionExpiry)),
      apiHost_(urlHost(baseUrl_)),
      http_(std::make_unique<BearerHttpClient>(std::move(baseClient), url("/auth/refresh"), apiHost_, sessionManager_,
                                               sessionExpiry_)),
      household_(std::move(household)) {}

// Both the session's pair and the pair the bearer client holds are redacted, as the two need not
// be the same; a missing session or a pair not yet loaded just leaves fewer tokens.
std::string HttpAuthenticatedApiClient::redactTokens(std::string text) const {
  std::vector<std::string> tokens;
  if (auto session = sessionManager_->currentSession()) {
    tokens.push_back(session->accessToken);
    tokens.push_back(session->refreshToken);
  }
  if (auto pair = http_->heldPair()) {
    tokens.push_back(pair->accessToken);
    tokens.push_back(pair->refreshToken);
  }
  return redactSecrets(std::move(text), tokens);
}

}  // namespace pelmora
