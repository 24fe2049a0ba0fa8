#pragma once

#include "services/api/ApiClients.h"

#include <memory>
#include <string>
#include <utility>

namespace pelmora {

// The shared HTTP client, used as it is, and the base URL.
class HttpUnauthenticatedApiClient final : public UnauthenticatedApiClient {
 public:
  HttpUnauthenticatedApiClient(std::shared_ptr<HttpClient> http, std::string baseUrl)
      : http_(std::move(http)), baseUrl_(std::move(baseUrl)) {}

  HttpClient& http() override { return *http_; }
  std::string url(const std::string& path) const override { return baseUrl_ + path; }

 private:
  std::shared_ptr<HttpClient> http_;
  std::string baseUrl_;
};

}  // namespace pelmora
