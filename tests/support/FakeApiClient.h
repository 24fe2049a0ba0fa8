#pragma once

#include "services/api/ApiClients.h"
#include "tests/support/ScriptedTransport.h"

#include <string>
#include <utility>

namespace pelmora::testing {

// Both client interfaces over one scripted transport, for table tests of the services: requests go
// straight to the script (no bearer header, no renewal) and `url(path)` is the base URL followed
// directly by the path, as the real clients build it.
class FakeApiClient final : public AuthenticatedApiClient, public UnauthenticatedApiClient {
 public:
  static constexpr const char* kDefaultBaseUrl = "https://api.pelmora.test/api/v1";

  explicit FakeApiClient(std::string baseUrl = kDefaultBaseUrl) : baseUrl_(std::move(baseUrl)) {}

  HttpClient& http() override { return transport_; }
  std::string url(const std::string& path) const override { return baseUrl_ + path; }

  ScriptedTransport& transport() { return transport_; }
  const std::string& baseUrl() const { return baseUrl_; }

  AuthenticatedApiClient& authenticated() { return *this; }
  UnauthenticatedApiClient& unauthenticated() { return *this; }

 private:
  std::string baseUrl_;
  ScriptedTransport transport_;
};

}  // namespace pelmora::testing
