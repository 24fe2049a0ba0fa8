#pragma once

#include "services/api/ApiClients.h"
#include "services/values/Redacted.h"
#include "tests/support/ScriptedTransport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {

// Both client interfaces over one scripted transport, for table tests of the services: requests go
// straight to the script (no bearer header, no renewal) and `url(path)` is the base URL followed
// directly by the path, as the real clients build it.
class ScriptedApiClient final : public AuthenticatedApiClient, public UnauthenticatedApiClient {
 public:
  static constexpr const char* kDefaultBaseUrl = "https://api.pelmora.test/api/v1";

  explicit ScriptedApiClient(std::string baseUrl = kDefaultBaseUrl) : baseUrl_(std::move(baseUrl)) {}

  HttpClient& http() override { return transport_; }
  std::string url(const std::string& path) const override { return baseUrl_ + path; }
  std::string redactTokens(std::string text) const override { return redactSecrets(std::move(text), tokens_); }

  // The tokens redactTokens hides; none unless a test sets them.
  void setTokens(std::vector<std::string> tokens) { tokens_ = std::move(tokens); }
  ScriptedTransport& transport() { return transport_; }
  const std::string& baseUrl() const { return baseUrl_; }

 private:
  std::string baseUrl_;
  std::vector<std::string> tokens_;
  ScriptedTransport transport_;
};

// A handle on one shared ScriptedApiClient. Services keep their client by shared_ptr; the handle
// converts to either interface, so a test writes `GroceriesService service(api)`.
class FakeApiClient final {
 public:
  static constexpr const char* kDefaultBaseUrl = ScriptedApiClient::kDefaultBaseUrl;

  explicit FakeApiClient(std::string baseUrl = kDefaultBaseUrl)
      : client_(std::make_shared<ScriptedApiClient>(std::move(baseUrl))) {}

  operator std::shared_ptr<AuthenticatedApiClient>() const { return client_; }
  operator std::shared_ptr<UnauthenticatedApiClient>() const { return client_; }

  std::string url(const std::string& path) const { return client_->url(path); }
  ScriptedTransport& transport() const { return client_->transport(); }
  const std::string& baseUrl() const { return client_->baseUrl(); }

  std::shared_ptr<AuthenticatedApiClient> authenticated() const { return client_; }
  std::shared_ptr<UnauthenticatedApiClient> unauthenticated() const { return client_; }

 private:
  std::shared_ptr<ScriptedApiClient> client_;
};

}  // namespace pelmora::testing
