// The service program itself (ServiceProgram: the one built beside, or the binary
// PELMORA_BENCH_SERVER names, so that one build of these figures measures any build of the service): the peak memory
// the program adds while 6 and 12 clients read a full household's transactions at once, and a member reading its list
// slowly beside a stranger who asks for its own longer list four times a second and reads nothing.
#include "bench/server/BenchService.h"
#include "bench/server/ServiceProgram.h"

#include "server/api/HouseholdApi.h"
#include "server/api/NetAddress.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace pelmora::server::bench;
using namespace std::chrono_literals;
using Json = nlohmann::json;

// Texts as long as the service takes, of four-byte characters: the longest list a household keeps.
std::string emoji(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "\xF0\x9F\x98\x80";
  return text;
}

// A data file made in this process before the service starts on it: households signed up, their
// access tokens, and their transactions of the longest texts, written straight in the store.
struct Household {
  std::string token;
  int transactions = 0;
};

void prepare(const std::string& data, std::vector<Household>& households) {
  pelmora::server::HouseholdApi::Options options;
  options.dataPath = data;
  options.hashing = pelmora::server::PasswordHashing::cheapestForTests();
  pelmora::server::HouseholdApi api(options);
  pelmora::server::TransactionRecord record{0, 100, "expense", emoji(50), emoji(80), "2024-03-05", emoji(150)};
  for (std::size_t i = 0; i < households.size(); ++i) {
    std::string email = "bench" + std::to_string(i) + "@example.com";
    pelmora::server::ApiRequest signUp{"POST",
                                       "/auth/signup",
                                       {},
                                       std::nullopt,
                                       Json{{"name", "Bench"}, {"email", email}, {"password", "correct horse"}}.dump(),
                                       pelmora::server::NetAddress::fromText("10.0.0." + std::to_string(i + 1))};
    pelmora::server::Reply reply = api.handle(signUp);
    households[i].token = reply.body->at("accessToken").get<std::string>();
    api.change([&](pelmora::server::HouseholdStore& store) {
      std::int64_t home = store.userByEmail(email)->householdId;
      for (int n = 0; n < households[i].transactions; ++n) store.addTransaction(home, record);
    });
  }
}

// The program over a data file of `households`.
ServiceProgram serviceOf(std::vector<Household>& households) {
  return ServiceProgram({}, [&](const std::string& data) { prepare(data, households); });
}

// Reads one answer from `fd` at about `bytesPerSecond` (all at once for 0): whether it came whole.
bool readAnswer(int fd, double bytesPerSecond) {
  std::string received;
  std::vector<char> buffer(64 * 1024);
  auto start = std::chrono::steady_clock::now();
  std::size_t headerEnd = std::string::npos, length = 0;
  for (;;) {
    ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
    if (n <= 0) return false;
    received.append(buffer.data(), static_cast<std::size_t>(n));
    if (headerEnd == std::string::npos && (headerEnd = received.find("\r\n\r\n")) != std::string::npos) {
      if (received.rfind("HTTP/1.1 200", 0) != 0) return false;
      auto at = received.find("Content-Length: ");
      if (at == std::string::npos || at > headerEnd) return false;
      length = std::stoul(received.substr(at + 16));
    }
    if (headerEnd != std::string::npos && received.size() >= headerEnd + 4 + length) return true;
    if (bytesPerSecond > 0) {
      auto due = start + std::chrono::duration<double>(static_cast<double>(received.size()) / bytesPerSecond);
      std::this_thread::sleep_until(due);
    }
  }
}

int askFor(int port, const std::string& token, const std::string& path, int window) {
  int fd = connectTo(port, window);
  std::string request = "GET /api/v1" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                        "\r\nConnection: close\r\n\r\n";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  return fd;
}

// The peak memory the service adds while `state.range(0)` clients read a full household's
// transactions (20,000, about 24.6 MB of text) at once, and how many got theirs whole.
void BM_ConcurrentFullListReads(benchmark::State& state) {
  std::vector<Household> households{{"", 20000}};
  ServiceProgram service = serviceOf(households);
  const std::string& token = households[0].token;
  for (auto _ : state) {
    long before = service.statusMiB("VmRSS");
    service.resetPeak();
    std::atomic<int> whole = 0;
    std::vector<std::thread> readers;
    for (int i = 0; i < state.range(0); ++i) {
      readers.emplace_back([&] {
        int fd = askFor(service.port(), token, "/transactions", 0);
        if (readAnswer(fd, 0)) ++whole;
        close(fd);
      });
    }
    for (auto& reader : readers) reader.join();
    state.counters["rss_before_mb"] = static_cast<double>(before);
    state.counters["rss_peak_added_mb"] = static_cast<double>(service.statusMiB("VmHWM") - before);
    state.counters["whole_answers"] = whole.load();
  }
}

// A member reads 5,600 transactions (about 6.9 MB) at 2 MB/s, six times, while a stranger asks for
// its own 11,500 (about 14 MB) four times a second on new connections and reads nothing.
void BM_MemberSlowReadBesideStrangersUnreadLists(benchmark::State& state) {
  std::vector<Household> households{{"", 5600}, {"", 11500}};
  ServiceProgram service = serviceOf(households);
  const std::string& member = households[0].token;
  const std::string& stranger = households[1].token;
  for (auto _ : state) {
    std::atomic<bool> stopping = false;
    std::thread flood([&] {
      std::vector<int> unread;
      while (!stopping) {
        unread.push_back(askFor(service.port(), stranger, "/transactions", 4096));
        std::this_thread::sleep_for(250ms);
      }
      for (int fd : unread) close(fd);
    });
    std::this_thread::sleep_for(2s);  // the stranger's answers pile up first
    int whole = 0;
    for (int i = 0; i < 6; ++i) {
      int fd = askFor(service.port(), member, "/transactions", 64 * 1024);
      if (readAnswer(fd, 2e6)) ++whole;
      close(fd);
    }
    stopping = true;
    flood.join();
    state.counters["member_whole_of_6"] = whole;
    state.counters["rss_peak_mb"] = static_cast<double>(service.statusMiB("VmHWM"));
  }
}

}  // namespace

BENCHMARK(BM_ConcurrentFullListReads)->Arg(6)->Arg(12)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_MemberSlowReadBesideStrangersUnreadLists)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
