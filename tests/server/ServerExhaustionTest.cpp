#include "server/api/AnswerMemory.h"
#include "tests/server/RawConnection.h"
#include "tests/server/ServerHarness.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/Poll.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::testing {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

int count(const std::string& text, const std::string& needle) {
  int found = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++found;
  return found;
}

// Bounded wait on a condition another thread makes true.
bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds timeout) {
  return testing::Poll(timeout).pause([] { std::this_thread::sleep_for(20ms); }).until(condition);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitisers' allocator interface; its header is not installed with the compiler here.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// The bytes the process has allocated and not freed: a sanitiser's quarantine and memory kept for
// reuse do not count.
std::size_t allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return __sanitizer_get_current_allocated_bytes();
#else
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

int portOf(const std::string& baseUrl) { return std::stoi(baseUrl.substr(baseUrl.rfind(':') + 1)); }

// Stops a process for its lifetime: meanwhile the system still takes connections and what their
// clients send, so that the process, once it goes on, finds all of it already there. Returns once
// every thread of the process has stopped.
class HeldProcess final {
 public:
  explicit HeldProcess(pid_t pid) : pid_(pid) {
    kill(pid_, SIGSTOP);
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
    auto allStopped = [&] {
      std::error_code error;
      for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        // "PID (NAME) STATE ...": the state follows the last parenthesis.
        std::string stat = readFile(task.path() / "stat");
        auto close = stat.rfind(')');
        if (close == std::string::npos || stat.size() < close + 3 || stat[close + 2] != 'T') return false;
      }
      return !error;
    };
    waitUntil(allStopped, 60s);
  }
  ~HeldProcess() { kill(pid_, SIGCONT); }
  HeldProcess(const HeldProcess&) = delete;
  HeldProcess& operator=(const HeldProcess&) = delete;

 private:
  pid_t pid_;
};

std::string signInBody(const std::string& password, const std::string& email = "robin@example.com") {
  return Json{{"email", email}, {"password", password}}.dump();
}

std::string signInRequest(const std::string& password, const std::string& email = "robin@example.com") {
  std::string body = signInBody(password, email);
  return "POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The program under clients that take what they can and give nothing back: slow readers, more
// connections than it has descriptors, sign-ins whose clients have gone. What it holds stays
// bounded, an honest client is still answered, and a stop stays quick.
class ServerExhaustionTest : public ::testing::Test {
 protected:
  std::vector<std::string> arguments() const { return {"--port", "0", "--data", dataFile.string()}; }

  // Waits (bounded) until the request log holds `wanted` lines with `needle`.
  bool waitForLog(const std::string& needle, int wanted, std::chrono::seconds timeout) const {
    return waitUntil([&] { return count(readFile(errors), needle) >= wanted; }, timeout);
  }

  TempFolder folder;
  std::filesystem::path dataFile = folder.path() / "household.db";
  std::filesystem::path errors = folder.path() / "errors.log";
};

// Fifty clients ask for an answer of 3 MiB each and never read it: fifty unread copies would
// hold 150 MiB, where the bound on unread answers is 64 MiB. The answers are made by the test
// hooks, so that a sanitised build spends its time on what is tested rather than on turning
// records into text.
TEST(ServerSlowReaderTest, SlowReadersHoldBoundedMemoryAndDoNotHoldUpAStop) {
  const std::string longAnswer = "[\"" + std::string(3 << 20, 'x') + "\"]";
  std::atomic<int> made = 0;
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  // A stop that waited for the slow readers would wait this long: far past the wait below.
  http.writeSeconds = 3600;
  http.intercept = [&](const server::ApiRequest& request) -> std::optional<server::Reply> {
    if (request.path != "/long") return std::nullopt;
    server::Reply reply;
    reply.text = longAnswer;
    return reply;
  };
  http.observe = [&](const server::Exchange& exchange) {
    if (exchange.path == "/long") ++made;
  };
  ServerHarness server(http);
  std::size_t before = allocatedBytes();

  std::vector<std::unique_ptr<RawConnection>> readers;
  for (int i = 0; i < 50; ++i) {
    readers.push_back(std::make_unique<RawConnection>(server.port(), 4096));
    readers.back()->send("GET /api/v1/long HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  }
  ASSERT_TRUE(waitUntil([&] { return made == 50; }, 60s)) << made << " answers made";
  auto heldMiB = [&] { return (static_cast<long>(allocatedBytes()) - static_cast<long>(before)) >> 20; };
  // The bound, the answers the four serving threads may be making, and some room.
  EXPECT_TRUE(waitUntil([&] { return heldMiB() < 110; }, 60s)) << "fifty slow readers hold " << heldMiB() << " MiB";
  EXPECT_EQ(server.api().call("GET", "/groceries").status, 401) << "an honest client is still served";

  // A stop gives answers going out a grace of seconds, then cuts their readers off; one that
  // waited for the readers would wait out the hour-long bound on writing an answer.
  auto stopping = std::async(std::launch::async, [&] { server.http().stop(); });
  if (stopping.wait_for(300s) != std::future_status::ready) {
    ADD_FAILURE() << "the stop waited for the slow readers";
    std::abort();  // the stuck stop would otherwise hang the suite until its timeout
  }
  for (auto& reader : readers) EXPECT_TRUE(reader->closedWithin(60s)) << "a slow reader outlived the stop";
}

// A member reads a long answer slowly, steadily, while a stranger on the same machine asks for
// longer ones and reads nothing: past the bound on unread answers the stranger's go, however long
// the member's has waited, and the member gets its answer whole. The answers are made by the test
// hooks. A pause of the member's reader on a busy machine is not taken for a stall.
TEST(ServerSlowReaderTest, AStrangersUnreadAnswersGoBeforeAMembersSlowRead) {
  const std::string membersAnswer = "[\"" + std::string(7 << 20, 'm') + "\"]";
  const std::string strangersAnswer = "[\"" + std::string(14 << 20, 's') + "\"]";
  std::atomic<int> made = 0;
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.writeSeconds = 3600;
  http.stalledAnswerMs = 30'000;
  http.intercept = [&](const server::ApiRequest& request) -> std::optional<server::Reply> {
    if (request.path != "/long") return std::nullopt;
    server::Reply reply;
    reply.text = request.authorization ? membersAnswer : strangersAnswer;
    ++made;
    return reply;
  };
  ServerHarness server(http);

  RawConnection member(server.port(), 4096);
  member.send("GET /api/v1/long HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer member\r\n\r\n");
  ASSERT_TRUE(waitUntil([&] { return made == 1; }, 60s));
  std::string answer;
  std::thread reading([&] { answer = member.readAnswerSteadily(120s, 16384, 1ms); });
  std::vector<std::unique_ptr<RawConnection>> strangers;
  for (int i = 0; i < 6; ++i) {
    strangers.push_back(std::make_unique<RawConnection>(server.port(), 4096));
    strangers.back()->send("GET /api/v1/long HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  }
  ASSERT_TRUE(waitUntil([&] { return made == 7; }, 60s));
  EXPECT_TRUE(strangers.front()->closedWithin(60s)) << "the stranger's oldest unread answer stays";

  reading.join();
  EXPECT_EQ(RawConnection::status(answer), 200);
  EXPECT_NE(answer.find(membersAnswer), std::string::npos)
      << "the member's answer was cut after " << answer.size() << " bytes";
}

// The memory an answer takes while it is made counts toward the same bound: an answer being made
// that needs room takes it from a stranger's unread answers, and never adds to them past it.
TEST(ServerSlowReaderTest, AnAnswerBeingMadeCountsTowardTheBound) {
  const std::string strangersAnswer = "[\"" + std::string(15 << 20, 's') + "\"]";
  std::atomic<int> made = 0;
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.writeSeconds = 3600;
  http.intercept = [&](const server::ApiRequest& request) -> std::optional<server::Reply> {
    server::Reply reply;
    if (request.path == "/long") {
      reply.text = strangersAnswer;
    } else if (request.path == "/making") {
      server::AnswerMemory::taken(std::size_t{40} << 20);  // rows and text on their way to an answer
      reply.text = "[]";
    } else {
      return std::nullopt;
    }
    ++made;
    return reply;
  };
  ServerHarness server(http);
  std::size_t before = allocatedBytes();
  std::vector<std::unique_ptr<RawConnection>> strangers;
  for (int i = 0; i < 4; ++i) {
    strangers.push_back(std::make_unique<RawConnection>(server.port(), 4096));
    strangers.back()->send("GET /api/v1/long HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  }
  ASSERT_TRUE(waitUntil([&] { return made == 4; }, 60s));

  RawConnection member(server.port());
  member.send("GET /api/v1/making HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer member\r\n\r\n");
  EXPECT_EQ(RawConnection::status(member.readAnswer(60s)), 200);
  // The room was taken once the closed connections gave theirs back: they are closed by now.
  int closed = 0;
  for (auto& stranger : strangers) closed += stranger->closedWithin(1s) ? 1 : 0;
  EXPECT_EQ(closed, 3) << "room for 40 MiB beside 60 MiB unread, 15 MiB each";
  long heldMiB = (static_cast<long>(allocatedBytes()) - static_cast<long>(before)) >> 20;
  EXPECT_LT(heldMiB, 64) << "the unread answers hold " << heldMiB << " MiB";
}

// An answer being made that finds no room waits for it where it is and keeps what it has made:
// each request's answer is made once, none again from the start. The answers are made by the test
// hooks: the first takes the whole bound and holds it while the others ask for room of their own
// (one made again shows here at once; otherwise the hold ends after a while), then gives it back.
TEST(ServerSlowReaderTest, AnswersThatFindNoRoomAreEachMadeOnce) {
  constexpr int kReads = 6;
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, int> makings;  // by request
  auto madeAgain = [&] {
    return std::any_of(makings.begin(), makings.end(), [](const auto& making) { return making.second > 1; });
  };
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.threads = 4 * kReads;  // a source's share of them lets all the reads be made at once
  http.intercept = [&](const server::ApiRequest& request) -> std::optional<server::Reply> {
    if (request.path != "/making") return std::nullopt;
    const std::string n = request.query.at("n");
    {
      std::lock_guard lock(mutex);
      ++makings[n];
    }
    changed.notify_all();
    if (n == "0") {
      server::AnswerMemory::taken(std::size_t{64} << 20);
      std::unique_lock lock(mutex);
      changed.wait_for(lock, 60s, [&] { return makings.size() == kReads; });
      changed.wait_for(lock, 2s, madeAgain);
    } else {
      server::AnswerMemory::taken(std::size_t{8} << 20);
    }
    server::Reply reply;
    reply.text = "[]";
    return reply;
  };
  ServerHarness server(http);
  std::vector<std::unique_ptr<RawConnection>> readers;
  for (int i = 0; i < kReads; ++i) {
    readers.push_back(std::make_unique<RawConnection>(server.port()));
    readers.back()->send("GET /api/v1/making?n=" + std::to_string(i) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    if (i == 0) {
      ASSERT_TRUE(waitUntil(
          [&] {
            std::lock_guard lock(mutex);
            return makings.size() == 1;
          },
          60s));
    }
  }
  for (auto& reader : readers) EXPECT_EQ(RawConnection::status(reader->readAnswer(60s)), 200);
  std::lock_guard lock(mutex);
  EXPECT_EQ(makings.size(), std::size_t{kReads});
  for (const auto& [request, times] : makings) EXPECT_EQ(times, 1) << "request " << request << " was made again";
}

// A chunk's size line may carry extensions, and the last chunk trailer fields: both are read
// into the buffer that holds headers, whose bound they share. Past it the request is refused at
// once rather than held until its deadline.
TEST(ServerChunkLineTest, AChunkLineOrTrailerPastTheHeaderBoundIsRefusedWithoutBeingHeld) {
  const std::pair<const char*, std::string> cases[] = {
      {"a chunk extension", "1;" + std::string(4 << 20, 'e')},
      {"a trailer", "1\r\nx\r\n0\r\nX-Trailer: " + std::string(4 << 20, 't')},
  };
  // A deadline far past the wait for the answer: a refusal that comes at all came before it.
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.requestSeconds = 120;
  ServerHarness server(http);
  std::string token = server.api().signUp("robin@example.com").at("accessToken");
  for (const auto& [name, chunks] : cases) {
    SCOPED_TRACE(name);
    std::size_t before = allocatedBytes();
    RawConnection connection(server.port());
    connection.send("POST /api/v1/groceries HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                    "\r\nTransfer-Encoding: chunked\r\n\r\n");
    EXPECT_TRUE(connection.send(chunks)) << "the refused line was not read and dropped";
    long heldMiB = (static_cast<long>(allocatedBytes()) - static_cast<long>(before)) >> 20;
    EXPECT_LT(heldMiB, 2) << "the line was held";
    std::string answer = connection.readAnswer(60s);
    EXPECT_EQ(RawConnection::status(answer), 400) << answer;
  }
  EXPECT_EQ(server.api().call("GET", "/groceries", token).json(), Json::array());
}

// Each body being read is held whole until it is answered: 60 clients sending 1 MiB each would
// hold 60 MiB. Bodies being read share one bound; past it a client is told to come back, and a
// small request still goes through at once.
TEST(ServerBodyBoundTest, BodiesBeingReadShareOneBoundAndASmallWriteStillGoesThrough) {
  std::atomic<int> toldToComeBack = 0;
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.observe = [&](const server::Exchange& exchange) {
    if (exchange.status == 503) ++toldToComeBack;
  };
  // Each sender is a client of its own behind the proxy, so that the bound they meet is the pool's
  // rather than one source's share of it.
  http.trustedProxy =
      server::TrustedProxy{server::NetAddress::fromText("127.0.0.1"), server::ProxyHeader::XForwardedFor};
  ServerHarness server(http);
  std::string token = server.api().signUp("robin@example.com").at("accessToken");
  auto write = [&](const std::string& name) {
    return server.api().call("POST", "/groceries", token, Json{{"name", name}, {"quantity", ""}}).status;
  };
  EXPECT_EQ(write("Milk"), 201);
  std::size_t before = allocatedBytes();

  constexpr std::size_t kBody = 1 << 20;
  const std::string body(kBody - 1, 'x');  // the last byte never comes
  std::vector<std::unique_ptr<RawConnection>> senders;
  for (int i = 0; i < 60; ++i) {
    senders.push_back(std::make_unique<RawConnection>(server.port()));
    senders.back()->send("POST /api/v1/groceries HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Forwarded-For: 198.51.100." +
                         std::to_string(i + 1) + "\r\nAuthorization: Bearer " + token +
                         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(kBody) + "\r\n\r\n" +
                         body);
  }
  // The bodies sit in the sockets until the loop reads them, which a busy machine may not have
  // done yet when the last is sent: the refusal is waited for, what is held checked after it.
  EXPECT_TRUE(waitUntil([&] { return toldToComeBack > 0; }, 60s)) << "no client was told to come back";
  long heldMiB = (static_cast<long>(allocatedBytes()) - static_cast<long>(before)) >> 20;
  EXPECT_LT(heldMiB, 40) << "sixty bodies of 1 MiB being read";
  // The sixty bodies never end: a small write is answered while they are all still being read.
  EXPECT_EQ(write("Bread"), 201) << "beside sixty large bodies";
  for (auto& sender : senders) {
    std::string answer = sender->readAnswer(10ms);
    if (RawConnection::status(answer) == 503) {
      EXPECT_FALSE(RawConnection::header(answer, "Retry-After").empty());
    }
  }
}

// On one address (a home's one IPv4 address) slow anonymous bodies fill that network's share of
// the bodies being read. A member's writes from the same address, its token known to the service,
// take a share apart and are all stored, its first (whose token is not remembered yet) included;
// a made-up token takes nothing but the anonymous share.
TEST(ServerBodyBoundTest, AnAnonymousFloodOfOneAddressKeepsNoMemberOfItOut) {
  std::atomic<int> toldToComeBack = 0;
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.requestSeconds = 600;  // the flood's bodies are still arriving when the member writes
  http.observe = [&](const server::Exchange& exchange) {
    if (exchange.status == 503) ++toldToComeBack;
  };
  ServerHarness server(http);
  std::string token = server.api().signUp("robin@example.com").at("accessToken");

  constexpr std::size_t kBody = 64 * 1024;  // read before its token would be checked
  const std::string body(kBody - 1, 'x');   // the last byte never comes
  auto slowBody = [&](const std::string& headers) {
    auto sender = std::make_unique<RawConnection>(server.port());
    sender->send("POST /api/v1/groceries HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
                 "Content-Type: application/json\r\nContent-Length: " + std::to_string(kBody) + "\r\n\r\n" + body);
    return sender;
  };
  std::vector<std::unique_ptr<RawConnection>> flood;
  for (int i = 0; i < 80; ++i) flood.push_back(slowBody(""));  // the share holds 64
  ASSERT_TRUE(waitUntil([&] { return toldToComeBack > 0; }, 120s)) << "the flood never filled its share";
  std::string madeUp = slowBody("Authorization: Bearer made-up\r\n")->readAnswer(120s);
  EXPECT_EQ(RawConnection::status(madeUp), 503) << madeUp;

  constexpr int kWrites = 12;
  for (int i = 0; i < kWrites; ++i) {
    auto added =
        server.api().call("POST", "/groceries", token, Json{{"name", "Item " + std::to_string(i)}, {"quantity", ""}});
    EXPECT_EQ(added.status, 201) << "write " << i << ": " << added.body;
  }
  EXPECT_EQ(server.api().call("GET", "/groceries", token).json().size(), static_cast<std::size_t>(kWrites));
}

// Sockets that reconnect whatever is closed, far more of them than the program has descriptors.
class ConnectionFlood final {
 public:
  ConnectionFlood(int port, int sockets) : port_(port), fds_(static_cast<std::size_t>(sockets), -1) {
    thread_ = std::thread([this] { run(); });
  }
  ~ConnectionFlood() {
    stopping_ = true;
    thread_.join();
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  int connected() const { return connected_; }

 private:
  int open() const {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
  }

  void run() {
    for (int& fd : fds_) fd = open();
    std::vector<pollfd> waits(fds_.size());
    while (!stopping_) {
      for (std::size_t i = 0; i < fds_.size(); ++i) waits[i] = {fds_[i], POLLIN, 0};
      if (poll(waits.data(), waits.size(), 50) <= 0) continue;
      int open = 0;
      for (std::size_t i = 0; i < fds_.size(); ++i) {
        char chunk[512];
        if ((waits[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && recv(fds_[i], chunk, sizeof chunk, 0) <= 0) {
          close(fds_[i]);
          fds_[i] = this->open();
        } else {
          ++open;
        }
      }
      connected_ = open;
    }
  }

  int port_;
  std::vector<int> fds_;
  std::atomic<bool> stopping_ = false;
  std::atomic<int> connected_ = 0;
  std::thread thread_;
};

TEST_F(ServerExhaustionTest, ConnectionsStayBelowTheDescriptorLimitAndAnHonestRequestIsAnswered) {
  constexpr int kFlood = 1500;
  rlimit own{};
  getrlimit(RLIMIT_NOFILE, &own);
  if (own.rlim_cur < kFlood + 200 && own.rlim_max >= kFlood + 200) {
    own.rlim_cur = kFlood + 200;
    setrlimit(RLIMIT_NOFILE, &own);
  }
  if (own.rlim_cur < kFlood + 200) GTEST_SKIP() << "the test needs " << kFlood + 200 << " descriptors of its own";

  ServerProcess server(arguments(), errors, {}, {"/usr/bin/prlimit", "--nofile=512:512"});
  ApiCaller(server.baseUrl()).signUp("robin@example.com");
  auto flooding = SteadyClock::now();
  {
    ConnectionFlood flood(portOf(server.baseUrl()), kFlood);
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      Answer answer = ApiCaller(server.baseUrl(), 60s).call("POST", "/auth/refresh", "", Json{{"refreshToken", "x"}});
      // Answered at all, within the client's wait: how fast is the benchmark's to tell.
      EXPECT_TRUE(answer.status == 401 || answer.status == 503)
          << answer.status << " beside " << flood.connected() << " open sockets";
    }
  }
  EXPECT_EQ(server.stop(SIGTERM), 0);
  // Told once a minute while it lasts: a busy machine may stretch the flood past a minute.
  auto minutes = std::chrono::duration_cast<std::chrono::minutes>(SteadyClock::now() - flooding).count();
  int told = count(readFile(errors), "at the cap of");
  EXPECT_GE(told, 1) << readFile(errors);
  EXPECT_LE(told, 1 + minutes) << "told more than once a minute\n" << readFile(errors);
}

TEST_F(ServerExhaustionTest, SignInsWhoseClientsHaveGoneAreNotHashed) {
  ServerProcess server(arguments(), errors);
  ApiCaller(server.baseUrl(), 60s).signUp("robin@example.com", "Robin", "correct horse");
  {
    // The program is held while the clients send and hang up, so that it finds each request with
    // its client already gone: what it checks does not depend on who ran first.
    HeldProcess held(server.pid());
    std::vector<std::unique_ptr<RawConnection>> abandoned;
    for (int i = 0; i < 120; ++i) {
      abandoned.push_back(std::make_unique<RawConnection>(portOf(server.baseUrl())));
      abandoned.back()->send(signInRequest("wrong guess"));
    }
  }
  // On a connection of its own: one kept from before the hold may have been idle past its bound.
  Answer answer = ApiCaller(server.baseUrl(), 60s)
                      .call("POST", "/auth/login", "", std::optional<std::string>(signInBody("correct horse")));
  EXPECT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(count(readFile(errors), "route=/auth/login status=401"), 0)
      << "sign-ins whose clients had gone were checked";
}

// Sign-ins whose clients hang up while the checks are busy, fully or by closing only their
// sending side, are never checked and keep no live one out of the queue.
TEST(ServerSignInQueueTest, SignInsWhoseClientsHangUpWhileQueuedAreNeverChecked) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> checked = 0;
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.intercept = [&](const server::ApiRequest& request) -> std::optional<server::Reply> {
    // The first two hold both password checks until the test lets them go.
    if (request.path == "/auth/login" && ++checked <= 2) released.wait_for(20s);
    return std::nullopt;
  };
  ServerHarness server(http);
  std::string token = server.api().signUp("robin@example.com", "Robin", "correct horse").at("accessToken");
  std::vector<std::unique_ptr<RawConnection>> holders;
  for (int i = 0; i < 2; ++i) {
    holders.push_back(std::make_unique<RawConnection>(server.port()));
    holders.back()->send(signInRequest("wrong guess"));
  }
  ASSERT_TRUE(waitUntil([&] { return checked == 2; }, 60s));
  // Checks have threads of their own: with both held, the other routes are still served.
  EXPECT_EQ(server.api().call("GET", "/household", token).status, 200);

  // Twice the queue's bound (eight per check): half hang up, half close their sending side.
  std::vector<std::unique_ptr<RawConnection>> gone;
  for (int i = 0; i < 32; ++i) {
    gone.push_back(std::make_unique<RawConnection>(server.port()));
    gone.back()->send(signInRequest("wrong guess"));
    gone.back()->shutdownSending();
    if (i % 2 == 0) gone.back().reset();
  }
  RawConnection honest(server.port());
  honest.send(signInRequest("correct horse"));
  release.set_value();
  std::string answer = honest.readAnswer(60s);
  EXPECT_EQ(RawConnection::status(answer), 200) << answer;
  for (auto& holder : holders) EXPECT_EQ(RawConnection::status(holder->readAnswer(60s)), 401);
  // A hang-up the loop has not read yet when a check comes free may still be checked; one it has
  // read never is. Were none dropped, the sixteen queued places would all be checked, and the
  // honest sign-in refused.
  EXPECT_LT(checked.load(), 2 + 16 + 1) << "sign-ins whose clients had gone were checked";
}

// That a stop leaves the queue unchecked is shown with the checks held, beside the stop of the
// serving threads; here the program under a real queue ends well and answers what it read.
TEST_F(ServerExhaustionTest, SignInsQueueBrieflyAndAStopAnswersTheOnesItRead) {
  ServerProcess server(arguments(), errors);
  ApiCaller(server.baseUrl(), 60s).signUp("robin@example.com", "Robin", "correct horse");
  std::vector<std::unique_ptr<RawConnection>> waiting;
  {
    // Held while the sixty are sent, so that it finds them all at once and fills its queue: each
    // for an address of its own, as the limits refuse more for one account before they queue.
    HeldProcess held(server.pid());
    for (int i = 0; i < 60; ++i) {
      waiting.push_back(std::make_unique<RawConnection>(portOf(server.baseUrl())));
      waiting.back()->send(signInRequest("wrong guess", "nobody" + std::to_string(i) + "@example.com"));
    }
  }
  ASSERT_TRUE(waitForLog(" status=503", 1, 120s)) << "the queue never filled\n" << readFile(errors);

  EXPECT_EQ(server.stop(SIGTERM), 0);
  // A request the loop had not read yet when the stop began is closed unanswered, as a new
  // connection is; every one it had read is answered.
  int toldToComeBack = 0;
  for (auto& client : waiting) {
    std::string answer = client->readAnswer(60s);
    if (answer.empty()) continue;
    int status = RawConnection::status(answer);
    EXPECT_TRUE(status == 401 || status == 429 || status == 503) << answer;
    if (status == 503 && !RawConnection::header(answer, "Retry-After").empty()) ++toldToComeBack;
  }
  EXPECT_GT(toldToComeBack, 0) << "a full queue tells the client when to come back";
}

}  // namespace
}  // namespace pelmora::testing
