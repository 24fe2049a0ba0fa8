/*
 * Runs CurlHttpClient against a FaultServer whose handler can write raw bytes, stall, drip or
 * reset the connection. Each answer is judged under small limits: a 64 KiB body cap and a
 * one-second stall timeout. outcomeOf builds a fresh server and client per case and reduces the
 * result to a "status, size" string or the error text, so each parameterised case states its
 * expectation as one string. The oversize, stalled, malformed and reset cases all end in the
 * unreachable text. A last test pins the defaults of TransferLimits.
 */
#include "platform/http/CurlHttpClient.h"

#include "platform/http/HttpError.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FaultServer.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using testing::FaultConnection;
using testing::FaultServer;
using testing::RawRequest;
using testing::runMain;

constexpr std::size_t kCap = 64 * 1024;
// Taken from HttpError itself, so the expectations track whatever text unreachable carries.
const std::string kConnectionText = HttpError::unreachable().what();

// Limits small enough that every case here ends within a second or two.
TransferLimits testLimits() {
  TransferLimits limits;
  // 65,536 bytes, low enough that the oversize cases reach the cap quickly.
  limits.maxBodyBytes = kCap;
  limits.stallTimeout = 1000ms;
  return limits;
}

// What a request to a server that answers with `reply` ends in: "status <n>, <size> bytes" or the
// text of its failure.
std::string outcomeOf(const FaultServer::Handler& reply) {
  // A new server and client for each case keeps connections and state from carrying over between
  // cases.
  FaultServer server(reply);
  CurlHttpClient client(testLimits());
  try {
    HttpResponse response = runMain(client.send(HttpRequest(HttpMethod::Get, server.baseUrl() + "/a")));
    return "status " + std::to_string(response.status) + ", " + std::to_string(response.body.size()) + " bytes";
  } catch (const HttpError& error) {
    return error.what();
  }
}

struct LimitCase {
  std::string name;
  FaultServer::Handler reply;
  std::string outcome;
};
// gtest's printing hook, so a failing case is shown by its name instead of its bytes.
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

// A status line and Connection: close with no length header, so unless extra adds framing, the
// body runs until the connection ends.
std::string head(const std::string& extra = {}) { return "HTTP/1.1 200 OK\r\nConnection: close\r\n" + extra + "\r\n"; }

class TransferLimitsTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TransferLimitsTest, EndsAsExpected) { EXPECT_EQ(outcomeOf(GetParam().reply), GetParam().outcome); }

INSTANTIATE_TEST_SUITE_P(
    Answers, TransferLimitsTest,
    ::testing::Values(LimitCase{"AnAnswerAtTheCapIsTaken",
                                [](const RawRequest&, FaultConnection& c) {
                                  // A body of exactly kCap, 65,536 bytes, is accepted, so the cap
                                  // is inclusive.
                                  c.send(FaultServer::answer(200, std::string(kCap, 'x')));
                                },
                                "status 200, 65536 bytes"},
                      LimitCase{"AnAnnouncedLengthOverTheCapIsRefused",
                                [](const RawRequest&, FaultConnection& c) {
                                  // A body of 65,537 bytes, one over the cap, ends as the
                                  // connection failure.
                                  c.send(FaultServer::answer(200, std::string(kCap + 1, 'x')));
                                },
                                kConnectionText},
                      LimitCase{"AnUnannouncedBodyIsCutOffAtTheCap",
                                [](const RawRequest&, FaultConnection& c) {
                                  // 50 MiB with no announced length would run far past 64 KiB. The
                                  // flood only starts if the head went out, and the client must
                                  // stop reading at the cap.
                                  if (c.send(head())) c.flood(50 * 1024 * 1024);
                                },
                                kConnectionText},
                      LimitCase{"AChunkedBodyIsCutOffAtTheCap",
                                [](const RawRequest&, FaultConnection& c) {
                                  if (!c.send(head("Transfer-Encoding: chunked\r\n"))) return;
                                  const std::string chunk = "1000\r\n" + std::string(0x1000, '1') + "\r\n";
                                  for (int i = 0; i < 1000 && c.send(chunk); ++i) {
                                  }
                                },
                                kConnectionText},
                      LimitCase{"AServerThatNeverAnswersIsLeftAfterTheStallTimeOut",
                                [](const RawRequest&, FaultConnection& c) { c.stall(); }, kConnectionText},
                      LimitCase{"AnAnswerThatStopsHalfWayIsLeftAfterTheStallTimeOut",
                                [](const RawRequest&, FaultConnection& c) {
                                  // Announces 10 bytes, sends 4, then goes silent, so only the
                                  // stall timeout ends the transfer.
                                  if (c.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf")) c.stall();
                                },
                                kConnectionText},
                      LimitCase{"ASlowButMovingAnswerCompletes",
                                [](const RawRequest&, FaultConnection& c) {
                                  // About 2 s in all, twice the stall time-out, yet never a pause near it (header
                                  // bytes count once their line is whole).
                                  c.drip(FaultServer::answer(200, std::string(150, 'x')), 10ms);
                                },
                                "status 200, 150 bytes"},
                      LimitCase{"AnAnswerThatIsNotHttpShowsTheConnectionText",
                                [](const RawRequest&, FaultConnection& c) { c.send("SSH-2.0-OpenSSH\r\n\r\n"); },
                                kConnectionText},
                      LimitCase{"ABadStatusLineShowsTheConnectionText",
                                [](const RawRequest&, FaultConnection& c) {
                                  // The status code is missing: OK stands where the number
                                  // belongs.
                                  c.send("HTTP/1.1 OK fine\r\nContent-Length: 0\r\n\r\n");
                                },
                                kConnectionText},
                      LimitCase{"ATruncatedBodyShowsTheConnectionText",
                                [](const RawRequest&, FaultConnection& c) {
                                  // Announces 100 bytes but sends only 5.
                                  c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
                                },
                                kConnectionText},
                      LimitCase{"AResetShowsTheConnectionText",
                                [](const RawRequest&, FaultConnection& c) { c.reset(); }, kConnectionText}),
    testing::CaseName());

TEST(TransferLimitsDefaults, AreEightMebibytesFifteenAndThirtySeconds) {
  TransferLimits limits;
  // The defaults are an 8 MiB cap, a 15 s connect timeout and a 30 s stall timeout. testLimits
  // overrides only the cap and the stall timeout.
  EXPECT_EQ(limits.maxBodyBytes, 8u * 1024 * 1024);
  EXPECT_EQ(limits.connectTimeout, 15s);
  EXPECT_EQ(limits.stallTimeout, 30s);
}

}  // namespace
}  // namespace pelmora
