#pragma once

#include "platform/http/CurlHttpClient.h"
#include "services/api/ApiClients.h"
#include "services/values/Redacted.h"
#include "tests/support/FakeHouseholdService.h"

#include <string>
#include <utility>

namespace pelmora::testing {

// A signed-in client over real libcurl against the fake household service: every request carries
// the bearer token of one freshly signed-up member.
class LoopbackMemberApi final : public AuthenticatedApiClient, private HttpClient {
 public:
  explicit LoopbackMemberApi(FakeHouseholdService& fake, const std::string& email = "robin@example.com")
      : baseUrl_(fake.baseUrl()) {
    userId = fake.addUser(email, "correct horse battery", "Robin");
    token_ = fake.issueTokens(email).accessToken;
  }

  HttpClient& http() override { return *this; }
  std::string url(const std::string& path) const override { return baseUrl_ + path; }
  std::string redactTokens(std::string text) const override { return redactSecrets(std::move(text), {token_}); }

  std::string userId;

 private:
  Task<HttpResponse> send(HttpRequest request) override {
    request.headers.set("Authorization", "Bearer " + token_);
    return client_.send(std::move(request));
  }

  std::string baseUrl_;
  std::string token_;
  CurlHttpClient client_;
};

}  // namespace pelmora::testing
