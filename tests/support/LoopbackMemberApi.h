#pragma once

#include "platform/http/CurlHttpClient.h"
#include "services/api/ApiClients.h"
#include "services/api/HouseholdScope.h"
#include "services/api/ServiceError.h"
#include "services/values/Redacted.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeHouseholdService.h"

#include <optional>
#include <string>
#include <utility>

namespace pelmora::testing {

// One member's signed-in client over real libcurl against a service on loopback: every request
// carries that member's bearer token.
class LoopbackMemberApi final : public AuthenticatedApiClient, private HttpClient {
 public:
  // A member the service has already signed in, by the access token it issued.
  LoopbackMemberApi(std::string baseUrl, std::string token) : baseUrl_(std::move(baseUrl)), token_(std::move(token)) {}

  // A member freshly signed up with the fake household service.
  explicit LoopbackMemberApi(FakeHouseholdService& fake, const std::string& email = "robin@example.com")
      : baseUrl_(fake.baseUrl()) {
    userId = fake.addUser(email, "correct horse battery", "Robin");
    token_ = fake.issueTokens(email).accessToken;
  }

  HttpClient& http() override { return *this; }
  std::string url(const std::string& path) const override { return baseUrl_ + path; }
  std::string redactTokens(std::string text) const override { return redactSecrets(std::move(text), {token_}); }
  std::shared_ptr<HouseholdScope> household() const override { return shown; }

  std::string userId;  // empty for a member signed in by its token
  // The household the member's program shows, as the program's own clients share it; none names
  // no household, as an older program.
  std::shared_ptr<HouseholdScope> shown;

 private:
  Task<HttpResponse> send(HttpRequest request) override {
    request.headers.set("Authorization", "Bearer " + token_);
    return client_.send(std::move(request));
  }

  std::string baseUrl_;
  std::string token_;
  CurlHttpClient client_;
};

// The refusal a request through the real clients ends in, or nothing when it goes through.
inline std::optional<ServiceError> refusalOf(Task<void> task) {
  try {
    runMain(std::move(task));
  } catch (const ServiceError& error) {
    return error;
  }
  return std::nullopt;
}

}  // namespace pelmora::testing
