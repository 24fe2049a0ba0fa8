/*
 * Tests UserAccountService::deleteAccount. It returns a Flow that sends DELETE /account each time
 * it is collected and emits one value on 204 or 200. Any other status fails with a message that
 * includes the number, and a transport failure escapes as HttpError. Through a real authenticated
 * client, a refused renewal ends in the 401 message and raises one session-expired event.
 */
#include "services/auth/UserAccountService.h"

#include "platform/http/HttpError.h"
#include "services/api/HttpAuthenticatedApiClient.h"
#include "services/session/SessionExpiryService.h"
#include "services/session/SessionManager.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"
#include "tests/support/RecordingStores.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using testing::failureOf;
using testing::FakeApiClient;
using testing::runMain;

// Collects the flow to completion and returns how many values it emitted.
Task<int> countValues(Flow<Unit> flow) {
  auto count = std::make_shared<int>(0);
  auto collection = flow.collect([count](Unit) { ++*count; });
  co_await std::move(collection);
  co_return *count;
}

TEST(AccountServiceTest, DeletesWithOneDeleteAndYieldsOnceOn204Or200) {
  FakeApiClient api;
  UserAccountService service(api);
  api.transport().respond(204).respond(200, "whatever the body");

  // Creating the flow sends nothing. Each collection sends its own DELETE, so the first gets 204
  // and the second gets 200.
  auto deletion = service.deleteAccount();
  EXPECT_EQ(api.transport().requestCount(), 0u);
  EXPECT_EQ(runMain(countValues(deletion)), 1);
  EXPECT_EQ(runMain(countValues(deletion)), 1);

  ASSERT_EQ(api.transport().requestCount(), 2u);
  auto sent = api.transport().request(0);
  EXPECT_EQ(sent.method, HttpMethod::Delete);
  EXPECT_EQ(sent.url, api.baseUrl() + "/account");
  EXPECT_FALSE(sent.body.has_value());
}

TEST(AccountServiceTest, EveryOtherStatusGivesTheFallbackWithItsNumber) {
  // 202 fails too, so success is exactly 200 or 204, not any 2xx.
  for (int status : {202, 404, 401, 422, 500}) {
    FakeApiClient api;
    UserAccountService service(api);
    api.transport().respond(status);
    EXPECT_EQ(failureOf(service.deleteAccount()),
              "Couldn't delete your account (" + std::to_string(status) + "). Please try again.");
  }
  FakeApiClient api;
  UserAccountService service(api);
  api.transport().failTransport();
  // A transport failure is rethrown as HttpError rather than turned into the fallback message.
  EXPECT_THROW((void)runMain(service.deleteAccount().first()), HttpError);
}

TEST(AccountServiceTest, ARefusedRenewalEndsIn401AndReportsTheExpiredSession) {
  testing::RecordingStores stores;
  auto sessions = std::make_shared<SessionManager>(stores.keyValue, stores.secure);
  sessions->setSession(Session("ann@example.test", "fake-access-1", "fake-refresh-1", "u-1"));
  auto expiry = std::make_shared<SessionExpiryService>();
  auto transport = std::make_shared<testing::ScriptedTransport>();
  // The second 401 answers the renewal, refusing it, so the first 401 stands.
  transport->respond(401).respond(401);
  UserAccountService service(
      std::make_shared<HttpAuthenticatedApiClient>(transport, "https://api.pelmora.test/api/v1", sessions, expiry));

  auto events = std::make_shared<int>(0);
  SupervisorScope listening(MainExecutor::immediate());
  // Counts session-expired events on the main thread. The collection is cancelled at the end,
  // since it would otherwise go on waiting for events.
  listening.launch(expiry->sessionExpiredEvents().collect([events](Unit) { ++*events; }));

  EXPECT_EQ(failureOf(service.deleteAccount()), "Couldn't delete your account (401). Please try again.");
  EXPECT_EQ(transport->request(0).headers.get("Authorization"), "Bearer fake-access-1");
  EXPECT_EQ(transport->request(1).url, "https://api.pelmora.test/api/v1/auth/refresh");
  // Pumps main-thread work until the expiry event has reached the collector.
  EXPECT_TRUE(testing::pumpUntil([&] { return *events == 1; }));
  listening.cancel();
}

}  // namespace
}  // namespace pelmora
