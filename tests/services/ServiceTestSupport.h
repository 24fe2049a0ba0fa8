#pragma once

#include "platform/async/Flow.h"
#include "platform/async/Task.h"
#include "platform/http/CurlHttpClient.h"
#include "services/ApiClients.h"
#include "tests/support/AsyncTestSupport.h"

#include <exception>
#include <string>
#include <utility>

namespace pelmora::testing {

inline constexpr const char* kSessionText = "Your session expired. Please sign in again.";
inline constexpr const char* kDetailsText = "Please check the details and try again.";

// The message a service operation fails with, or "no failure".
template <class T>
std::string failureOf(Task<T> task) {
  try {
    runMain(std::move(task));
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no failure";
}

template <class T>
std::string failureOf(const Flow<T>& flow) {
  return failureOf(flow.first());
}

// A client over real libcurl, so a test sees what a server actually receives.
class LoopbackApi final : public AuthenticatedApiClient {
 public:
  explicit LoopbackApi(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}
  HttpClient& http() override { return client_; }
  std::string url(const std::string& path) const override { return baseUrl_ + path; }

 private:
  std::string baseUrl_;
  CurlHttpClient client_;
};

}  // namespace pelmora::testing
