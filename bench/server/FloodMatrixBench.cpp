// The flood matrix: each pool the service shares between clients, flooded from one source, from
// 16 sources of one network (16 /64s of one /56) and from 16 networks of one home (16 /56s of one
// /48), beside a member, with the member's outcome. The
// service's own program (the one built beside, or the binary PELMORA_BENCH_SERVER names, so that one
// build measures any build of the service), trusting the loopback address as its proxy so that each
// client is given an address of its own in X-Forwarded-For; the program's own Argon2id cost. The
// connections pool cannot be flooded this way (every loopback peer is the proxy, whose connections
// take no share): its row is held by the tests. Each case's argument is the flood's spread: 1 (one
// source), 16 (16 /64s of one /56) or 48 (16 /56s of one /48); for the bodies and the serving
// threads also 0, the member's own address, where the member's requests take their turn apart from
// the flood's anonymous ones.
#include "bench/server/BenchHouseholds.h"
#include "bench/server/BenchService.h"
#include "bench/server/ServiceProgram.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace pelmora::server::bench;
using namespace std::chrono_literals;
using Json = nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

constexpr const char* kPassword = "correct horse";
constexpr const char* kMember = "198.51.100.5";

constexpr int kOneHome = 48;        // the spread of 16 /56s of one /48
constexpr int kMembersAddress = 0;  // the flood from the member's own address (a home's one IPv4 address)

// The flood's `i`th address: the member's own, one /64 when it floods from one source, 16 /64s of
// one /56, or one /64 in each of 16 /56s of one /48.
std::string floodSource(int spread, int i) {
  if (spread == kMembersAddress) return kMember;
  char text[64];
  if (spread == kOneHome) {
    std::snprintf(text, sizeof text, "2001:db8:66:%x00::1", (i % 16) + 1);
  } else {
    std::snprintf(text, sizeof text, "2001:db8:66:%x::1", spread == 1 ? 1 : (i % spread) + 1);
  }
  return text;
}

std::vector<std::string> behindTheProxy() {
  std::vector<std::string> options = {"--trusted-proxy", "127.0.0.1"};
  if (ServiceProgram::takes("--proxy-header")) {
    options.push_back("--proxy-header");
    options.push_back("X-Forwarded-For");
  }
  return options;
}

// A client that the proxy says is at `address`.
class Client {
 public:
  Client(int port, std::string address) : client_("127.0.0.1", port), address_(std::move(address)) {
    client_.set_read_timeout(120, 0);
    client_.set_keep_alive(true);
  }
  void at(std::string address) { address_ = std::move(address); }
  httplib::Result send(const std::string& method, const std::string& path, const std::string& token = "",
                       const Json& body = nullptr) {
    httplib::Headers headers{{"X-Forwarded-For", address_}};
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    if (method == "GET") return client_.Get(path, headers);
    return client_.Post(path, headers, body.dump(), "application/json");
  }
  int status(const std::string& method, const std::string& path, const std::string& token = "",
             const Json& body = nullptr) {
    auto answer = send(method, path, token, body);
    return answer ? answer->status : 0;
  }
  int signIn(const std::string& email, const std::string& password) {
    return status("POST", "/api/v1/auth/login", "", {{"email", email}, {"password", password}});
  }
  // The access token, or "" when refused.
  std::string signUp(const std::string& email) {
    auto answer =
        send("POST", "/api/v1/auth/signup", "", {{"name", "Robin"}, {"email", email}, {"password", kPassword}});
    if (!answer || answer->status != 201) return "";
    return Json::parse(answer->body).at("accessToken");
  }

 private:
  httplib::Client client_;
  std::string address_;
};

// Runs `flood` on `threads` threads (each told its index) until the case ends.
class Flood {
 public:
  template <class Work>
  Flood(int threads, Work work) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, work, i] { work(i, stopping_); });
  }
  ~Flood() { stop(); }
  void stop() {
    stopping_ = true;
    for (auto& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

 private:
  std::atomic<bool> stopping_ = false;
  std::vector<std::thread> threads_;
};

// A case's service behind the proxy, with the member signed up from its own machine; `sources`:
// the case's argument.
struct BesideMember {
  explicit BesideMember(const benchmark::State& state)
      : sources(static_cast<int>(state.range(0))),
        member(service.port(), kMember),
        token(member.signUp("member@example.com")) {}

  const int sources;
  ServiceProgram service{behindTheProxy()};
  Client member;
  const std::string token;  // the member's access token
};

double percentile(std::vector<double> values, double at) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(at * static_cast<double>(values.size())))];
}

// Bodies being read: 560 connections each announce a 64 KiB sign-out body and send a byte a second;
// the member adds 40 grocery items, one every 150 ms. How many are stored.
void BM_FloodBodiesBeingRead(benchmark::State& state) {
  BesideMember beside(state);
  auto& [sources, service, member, token] = beside;
  for (auto _ : state) {
    std::vector<int> held;
    for (int i = 0; i < 560; ++i) {
      int fd = connectTo(service.port());
      std::string head = "POST /api/v1/auth/logout HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + floodSource(sources, i) +
                         "\r\nContent-Type: application/json\r\nContent-Length: 65536\r\n\r\n{";
      ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
      held.push_back(fd);
    }
    std::atomic<bool> dripping = true;
    std::thread drip([&] {
      while (dripping) {
        for (int fd : held) ::send(fd, " ", 1, MSG_NOSIGNAL);
        for (int i = 0; i < 10 && dripping; ++i) std::this_thread::sleep_for(100ms);
      }
    });
    int stored = 0;
    for (int i = 0; i < 40; ++i) {
      if (member.status("POST", "/api/v1/groceries", token,
                        {{"name", "Milk " + std::to_string(i)}, {"quantity", "1"}}) == 201)
        ++stored;
      std::this_thread::sleep_for(150ms);
    }
    dripping = false;
    drip.join();
    for (int fd : held) close(fd);
    state.counters["member_stored_of_40"] = stored;
  }
}

// The sign-in lanes. Known lane (range(1) = 0): a stranger with 4 accounts of its own, signed in
// to from the flood's addresses once (so those machines are known to them), signs in to them over
// 32 connections, beside a member signing in from its own machine once a second. Other lane (1):
// the stranger sends wrong passwords for a new address every time over 24 connections, beside a
// member signing in from a new machine and a newcomer signing up, once a second each.
void BM_FloodSignInLanes(benchmark::State& state) {
  const int sources = static_cast<int>(state.range(0));
  const bool knownLane = state.range(1) == 0;
  ServiceProgram service(behindTheProxy());
  Client member(service.port(), kMember);
  member.signUp("member@example.com");
  member.signIn("member@example.com", kPassword);
  std::vector<std::string> own;
  if (knownLane) {
    for (int a = 0; a < 4; ++a) {
      Client maker(service.port(), "10.1." + std::to_string(a) + ".1");
      own.push_back("own" + std::to_string(a) + "@example.com");
      maker.signUp(own.back());
    }
    // Each flood connection signs in to one account from one address: that pair is made known.
    for (int i = 0; i < std::max(sources, 4); ++i) {
      Client at(service.port(), floodSource(sources, i));
      at.signIn(own[static_cast<std::size_t>(i) % own.size()], kPassword);
    }
  }
  for (auto _ : state) {
    std::atomic<long> sent = 0;
    Flood flood(knownLane ? 32 : 24, [&](int i, const std::atomic<bool>& stopping) {
      Client client(service.port(), floodSource(sources, i));
      for (int n = 0; !stopping; ++n) {
        if (knownLane) {
          client.signIn(own[static_cast<std::size_t>(i) % own.size()], kPassword);
        } else {
          client.signIn("made-up-" + std::to_string(i) + "-" + std::to_string(n) + "@example.com", "wrong guess");
        }
        ++sent;
      }
    });
    std::this_thread::sleep_for(1s);
    int admitted = 0, signedUp = 0;
    const int tries = 12;
    for (int n = 0; n < tries; ++n) {
      if (!knownLane) member.at("203.0.113." + std::to_string(n + 10));
      if (member.signIn("member@example.com", kPassword) == 200) ++admitted;
      if (!knownLane) {
        Client newcomer(service.port(), "192.0.2." + std::to_string(n + 10));
        if (!newcomer.signUp("newcomer" + std::to_string(n) + "-" + std::to_string(state.iterations()) + "@example.com")
                 .empty())
          ++signedUp;
      }
      std::this_thread::sleep_for(1s);
    }
    flood.stop();
    state.counters["member_admitted"] = admitted;
    state.counters["member_tries"] = tries;
    if (!knownLane) state.counters["signups_of_12"] = signedUp;
    state.counters["flood_sent"] = static_cast<double>(sent.load());
  }
}

// The limiter's memory: the flood sends 15 wrong passwords for the member's account, then made-up
// sign-ins over 24 connections for 8 s, then 20 wrong passwords for the member's account again.
// How many of the member's account's passwords were checked from the network, and in how long.
void BM_FloodLimiterMemory(benchmark::State& state) {
  const int sources = static_cast<int>(state.range(0));
  ServiceProgram service(behindTheProxy());
  Client member(service.port(), kMember);
  member.signUp("member@example.com");
  for (auto _ : state) {
    const auto start = SteadyClock::now();
    std::atomic<int> checked = 0;
    auto guessMember = [&](int rounds) {
      for (int n = 0; n < rounds; ++n) {
        Client guesser(service.port(), floodSource(sources, n));
        if (guesser.signIn("member@example.com", "wrong guess") == 401) ++checked;
      }
    };
    guessMember(15);
    std::atomic<long> sent = 0;
    {
      Flood flood(24, [&](int i, const std::atomic<bool>& stopping) {
        Client client(service.port(), floodSource(sources, i));
        for (int n = 0; !stopping; ++n) {
          client.signIn("made-up-" + std::to_string(i) + "-" + std::to_string(n) + "@example.com", "wrong guess");
          ++sent;
        }
      });
      std::this_thread::sleep_for(8s);
    }
    guessMember(20);
    state.counters["member_account_checked"] = checked.load();
    state.counters["within_s"] = std::chrono::duration<double>(SteadyClock::now() - start).count();
    state.counters["flood_sent"] = static_cast<double>(sent.load());
  }
}

// The serving threads: 64 connections send refresh tokens that are not valid (a read each, no
// token of a household) from the flood's addresses, beside a member reading its grocery list 40
// times. How many of the member's reads are answered, and their 99th percentile.
void BM_FloodServingThreads(benchmark::State& state) {
  BesideMember beside(state);
  auto& [sources, service, member, token] = beside;
  for (auto _ : state) {
    Flood flood(64, [&](int i, const std::atomic<bool>& stopping) {
      Client client(service.port(), floodSource(sources, i));
      while (!stopping) client.status("POST", "/api/v1/auth/refresh", "", {{"refreshToken", "not-a-token"}});
    });
    std::this_thread::sleep_for(500ms);
    std::vector<double> latencies;
    int answered = 0;
    for (int i = 0; i < 40; ++i) {
      auto begun = SteadyClock::now();
      if (member.status("GET", "/api/v1/groceries", token) == 200) ++answered;
      latencies.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - begun).count());
    }
    flood.stop();
    state.counters["member_answered_of_40"] = answered;
    state.counters["member_p99_ms"] = percentile(latencies, 0.99);
  }
}

// Asks for `path` as the proxy's client `address` and returns the connection.
int ask(int port, const std::string& token, const std::string& path, const std::string& address, int window) {
  int fd = connectTo(port, window);
  std::string request = "GET /api/v1" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Forwarded-For: " + address +
                        "\r\nAuthorization: Bearer " + token + "\r\nConnection: close\r\n\r\n";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  return fd;
}

// Unread answers: the stranger asks for its 6.9 MB list from 12 connections of the flood's
// addresses and reads nothing, then the member reads its own 14 MB list at 4 MB/s, three times.
// How many of the member's reads came whole.
void BM_FloodUnreadAnswers(benchmark::State& state) {
  const int sources = static_cast<int>(state.range(0));
  std::vector<Household> households{{"", 11500}, {"", 5600}};
  ServiceProgram service(behindTheProxy(), [&](const std::string& data) { prepare(data, households); });
  for (auto _ : state) {
    std::vector<int> unread;
    for (int i = 0; i < 12; ++i)
      unread.push_back(ask(service.port(), households[1].token, "/transactions", floodSource(sources, i), 4096));
    std::this_thread::sleep_for(3s);
    int whole = 0;
    for (int i = 0; i < 3; ++i) {
      int fd = ask(service.port(), households[0].token, "/transactions", kMember, 64 * 1024);
      if (readAnswer(fd, 4e6)) ++whole;
      close(fd);
    }
    for (int fd : unread) close(fd);
    state.counters["member_whole_of_3"] = whole;
  }
}

// The log: the stranger reads its own 14 MB list on 6 connections of the flood's addresses over
// and over, while the member adds 200 grocery items. The largest the log grew, and the member's
// writes' 99th percentile.
void BM_FloodReadersBesideWrites(benchmark::State& state) {
  const int sources = static_cast<int>(state.range(0));
  std::vector<Household> households{{"", 11500}, {"", 0}};
  ServiceProgram service(behindTheProxy(), [&](const std::string& data) { prepare(data, households); });
  const std::string wal = service.dataFile().string() + "-wal";
  Client member(service.port(), kMember);
  for (auto _ : state) {
    std::atomic<std::uintmax_t> largest = 0;
    std::atomic<bool> writing = true;
    std::thread watch([&] {
      while (writing) {
        std::error_code error;
        auto size = std::filesystem::file_size(wal, error);
        if (!error && size > largest) largest = size;
        std::this_thread::sleep_for(20ms);
      }
    });
    Flood flood(6, [&](int i, const std::atomic<bool>& stopping) {
      while (!stopping) {
        int fd = ask(service.port(), households[0].token, "/transactions", floodSource(sources, i), 0);
        readAnswer(fd, 0);
        close(fd);
      }
    });
    std::vector<double> latencies;
    std::map<int, int> refusedBy;
    int stored = 0;
    for (int i = 0; i < 200; ++i) {
      auto begun = SteadyClock::now();
      const int status =
          member.status("POST", "/api/v1/groceries", households[1].token,
                        {{"name", "Milk " + std::to_string(i) + std::string(150, 'm')}, {"quantity", "1"}});
      if (status == 201) {
        ++stored;
      } else {
        ++refusedBy[status];
      }
      latencies.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - begun).count());
    }
    flood.stop();
    writing = false;
    watch.join();
    state.counters["member_stored_of_200"] = stored;
    state.counters["member_write_p99_ms"] = percentile(latencies, 0.99);
    state.counters["log_largest_mib"] = static_cast<double>(largest.load()) / (1 << 20);
    for (const auto& [status, count] : refusedBy) state.counters["refused_" + std::to_string(status)] = count;
  }
}

// Every row of the matrix, once each and timed by the clock: the flood's spreads, each beside the
// second arguments given (none, or the sign-in lanes).
void rows(benchmark::internal::Benchmark* row, std::initializer_list<int> spreads,
          std::initializer_list<int> seconds = {}) {
  if (seconds.size() == 0) {
    for (int spread : spreads) row->Arg(spread);
  } else {
    for (int second : seconds) {
      for (int spread : spreads) row->Args({spread, second});
    }
  }
  row->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

// The flood from one source, one network and one home; where the member's own turn is at stake,
// from the member's own address too.
void everySpread(benchmark::internal::Benchmark* row) { rows(row, {1, 16, kOneHome}); }
void everySpreadAndTheMembersAddress(benchmark::internal::Benchmark* row) {
  rows(row, {kMembersAddress, 1, 16, kOneHome});
}

BENCHMARK(BM_FloodBodiesBeingRead)->Apply(everySpreadAndTheMembersAddress);
BENCHMARK(BM_FloodSignInLanes)->Apply([](benchmark::internal::Benchmark* row) {
  rows(row, {1, 16, kOneHome}, {0, 1});
});
BENCHMARK(BM_FloodLimiterMemory)->Apply(everySpread);
BENCHMARK(BM_FloodServingThreads)->Apply(everySpreadAndTheMembersAddress);
BENCHMARK(BM_FloodUnreadAnswers)->Apply(everySpread);
BENCHMARK(BM_FloodReadersBesideWrites)->Apply(everySpread);

}  // namespace
