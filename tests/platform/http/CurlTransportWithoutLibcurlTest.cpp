#include "platform/http/CurlTransport.h"

#include "platform/http/HttpError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>

namespace pelmora {
namespace {

using namespace std::chrono_literals;

// ctest runs this with a stand-in of libcurl's name first on LD_LIBRARY_PATH (see the CMakeLists).
bool standInFirst() {
  const char* path = std::getenv("LD_LIBRARY_PATH");
  return path != nullptr && std::string(path).find("fake-curl") != std::string::npos;
}

// What a transfer ended with: the failure's text, or "a response".
std::future<std::string> startTransfer(CurlTransport& transport) {
  auto ended = std::make_shared<std::promise<std::string>>();
  transport.start(
      HttpRequest(HttpMethod::Get, "http://127.0.0.1:9/a"), [ended](HttpResponse) { ended->set_value("a response"); },
      [ended](std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (const HttpError& e) {
          ended->set_value(e.what());
        } catch (...) {
          ended->set_value("another failure");
        }
      });
  return ended->get_future();
}

// Without libcurl the transport's thread cannot open it: every transfer, whether queued before the
// thread found that out or started after, fails as one that could not connect, and the process
// goes on. The first one's failure is the sign the thread gave up (it fails what it had queued only
// then), so the second starts after that however slowly the thread ran, and fails at once, on the
// caller's own thread.
TEST(CurlTransportWithoutLibcurlTest, EveryTransferFailsAsUnreachable) {
  if (!standInFirst()) GTEST_SKIP() << "needs the libcurl stand-in on LD_LIBRARY_PATH";
  CurlTransport transport;
  std::future<std::string> queued = startTransfer(transport);
  ASSERT_EQ(queued.wait_for(60s), std::future_status::ready);
  EXPECT_EQ(queued.get(), HttpError::unreachable().what());

  std::future<std::string> later = startTransfer(transport);
  ASSERT_EQ(later.wait_for(0s), std::future_status::ready) << "the transfer after the thread gave up was kept";
  EXPECT_EQ(later.get(), HttpError::unreachable().what());
  transport.stop();
}

}  // namespace
}  // namespace pelmora
