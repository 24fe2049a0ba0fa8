#include "platform/http/CurlTransport.h"

#include "platform/http/HttpError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace pelmora {
namespace {

using namespace std::chrono_literals;

// ctest runs this with a stand-in of libcurl's name first on LD_LIBRARY_PATH (see the CMakeLists).
bool standInFirst() {
  const char* path = std::getenv("LD_LIBRARY_PATH");
  return path != nullptr && std::string(path).find("fake-curl") != std::string::npos;
}

// Without libcurl the transport's thread cannot open it: every transfer, whether queued before the
// thread found that out or started after, fails as one that could not connect, and the process
// goes on.
TEST(CurlTransportWithoutLibcurlTest, EveryTransferFailsAsUnreachable) {
  if (!standInFirst()) GTEST_SKIP() << "needs the libcurl stand-in on LD_LIBRARY_PATH";
  CurlTransport transport;
  std::vector<std::future<std::string>> failures;
  for (int i = 0; i < 2; ++i) {
    auto failed = std::make_shared<std::promise<std::string>>();
    failures.push_back(failed->get_future());
    transport.start(
        HttpRequest(HttpMethod::Get, "http://127.0.0.1:9/a"),
        [failed](HttpResponse) { failed->set_value("a response"); },
        [failed](std::exception_ptr error) {
          try {
            std::rethrow_exception(error);
          } catch (const HttpError& e) {
            failed->set_value(e.what());
          } catch (...) {
            failed->set_value("another failure");
          }
        });
    if (i == 0) std::this_thread::sleep_for(50ms);  // the second starts after the thread gave up
  }
  for (auto& failure : failures) {
    ASSERT_EQ(failure.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(failure.get(), HttpError::unreachable().what());
  }
  transport.stop();
}

}  // namespace
}  // namespace pelmora
