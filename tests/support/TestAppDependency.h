#pragma once

#include "features/household/root/RootContracts.h"
#include "platform/http/HttpClient.h"
#include "services/demo/InMemoryKeyValueStore.h"
#include "services/demo/InMemorySecureStore.h"
#include "services/session/SessionExpiryService.h"
#include "tests/services/location/LocationFakes.h"

#include <memory>
#include <string>
#include <utility>

namespace pelmora::testing {

// The host's side of a whole unit tree in a test: in-memory stores the test fills and reads, a
// location controller that writes down its calls, the given views and service URL. `remote` stands
// in for the remote service; without it the real HTTP client talks to `baseUrl`. The session-expiry
// service the tree made last is kept, so a test can make a session expire.
class TestAppDependency final : public RootDependency {
 public:
  TestAppDependency(std::shared_ptr<RootViewFactory> views, std::shared_ptr<HttpClient> remote, std::string baseUrl)
      : views_(std::move(views)), remote_(std::move(remote)), baseUrl_(std::move(baseUrl)) {}

  std::shared_ptr<RootViewFactory> rootViewFactory() const override { return views_; }
  std::shared_ptr<KeyValueStore> keyValueStore() const override { return keyValues; }
  std::string apiBaseUrl() const override { return baseUrl_; }
  std::shared_ptr<SecureStore> secureStore() const override { return secrets; }
  std::shared_ptr<LocationController> locationController() const override { return controller; }
  std::shared_ptr<HttpClient> makeBaseHttpClient() const override {
    return remote_ ? remote_ : RootDependency::makeBaseHttpClient();
  }
  std::shared_ptr<SessionExpiryServiceInterface> makeSessionExpiryService() const override {
    expiry = std::make_shared<SessionExpiryService>();
    return expiry;
  }

  std::shared_ptr<InMemoryKeyValueStore> keyValues = std::make_shared<InMemoryKeyValueStore>();
  std::shared_ptr<InMemorySecureStore> secrets = std::make_shared<InMemorySecureStore>();
  std::shared_ptr<RecordingLocationController> controller = std::make_shared<RecordingLocationController>();
  mutable std::shared_ptr<SessionExpiryServiceInterface> expiry;

 private:
  std::shared_ptr<RootViewFactory> views_;
  std::shared_ptr<HttpClient> remote_;
  std::string baseUrl_;
};

}  // namespace pelmora::testing
