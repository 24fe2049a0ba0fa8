// A member's sign-ins beside two floods, against the service's own program (by default the one
// built beside this benchmark; PELMORA_BENCH_SERVER names another, an older build say), behind a
// trusted proxy on the loopback address so that each client can be given an address of its own:
// - a stranger signing in to its own two accounts with the right password over 32 connections,
//   beside a member signing in from a machine the member's account knows;
// - a stranger sending wrong passwords for a new address every time over 24 connections, beside a
//   member signing in from a new machine each time and a newcomer signing up.
// The program's own Argon2id cost. How many of the member's tries get in, and how long they take.
#include "bench/server/ServiceProgram.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using pelmora::server::bench::ServiceProgram;

using Json = nlohmann::json;

constexpr const char* kPassword = "correct horse";

// The program trusting the loopback address as its proxy, which names each client's address in
// X-Forwarded-For; builds that take the header's name by option are told it.
ServiceProgram behindTheProxy() {
  std::vector<std::string> options = {"--trusted-proxy", "127.0.0.1"};
  if (ServiceProgram::takes("--proxy-header")) {
    options.push_back("--proxy-header");
    options.push_back("X-Forwarded-For");
  }
  return ServiceProgram(std::move(options));
}

// A client that the proxy says is at `address`.
class Client {
 public:
  Client(int port, std::string address) : client_("127.0.0.1", port), address_(std::move(address)) {
    client_.set_read_timeout(120, 0);
  }
  void at(std::string address) { address_ = std::move(address); }
  int post(const std::string& path, const Json& body) {
    auto answer = client_.Post(path, {{"X-Forwarded-For", address_}}, body.dump(), "application/json");
    return answer ? answer->status : 0;
  }
  int signIn(const std::string& email, const std::string& password) {
    return post("/api/v1/auth/login", {{"email", email}, {"password", password}});
  }
  int signUp(const std::string& email) {
    return post("/api/v1/auth/signup", {{"name", "Robin"}, {"email", email}, {"password", kPassword}});
  }

 private:
  httplib::Client client_;
  std::string address_;
};

struct Tally {
  int tries = 0, admitted = 0, busy = 0, limited = 0;
  std::vector<double> latenciesMs;

  void add(int status, double ms) {
    ++tries;
    latenciesMs.push_back(ms);
    if (status == 200 || status == 201) ++admitted;
    if (status == 503) ++busy;
    if (status == 429) ++limited;
  }
  void report(benchmark::State& state, const std::string& prefix) {
    state.counters[prefix + "admitted"] = admitted;
    state.counters[prefix + "tries"] = tries;
    state.counters[prefix + "503"] = busy;
    state.counters[prefix + "429"] = limited;
    if (latenciesMs.empty()) return;
    std::sort(latenciesMs.begin(), latenciesMs.end());
    state.counters[prefix + "p50_ms"] = latenciesMs[latenciesMs.size() / 2];
  }
};

template <class Send>
int timed(Tally& tally, Send send) {
  auto start = std::chrono::steady_clock::now();
  int status = send();
  tally.add(status, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  return status;
}

// Runs `flood` on `clients` threads until the benchmark's tries are done.
template <class Flood>
class Flooding {
 public:
  Flooding(int port, int clients, const std::string& address, Flood flood) {
    for (int i = 0; i < clients; ++i) {
      threads_.emplace_back([this, port, address, flood, i] {
        Client client(port, address);
        for (int n = 0; running_; ++n) {
          int status = flood(client, i, n);
          ++sent_;
          ++(status == 200   ? admitted_
             : status == 401 ? refused_
             : status == 429 ? limited_
             : status == 503 ? busy_
                             : other_);
        }
      });
    }
    while (sent_ < clients) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~Flooding() {
    running_ = false;
    for (auto& thread : threads_) thread.join();
  }
  // What the flood's sign-ins were answered.
  void report(benchmark::State& state) const {
    state.counters["flood_sent"] = sent_.load();
    state.counters["flood_200"] = admitted_.load();
    state.counters["flood_401"] = refused_.load();
    state.counters["flood_429"] = limited_.load();
    state.counters["flood_503"] = busy_.load();
    state.counters["flood_other"] = other_.load();
  }

 private:
  std::atomic<bool> running_ = true;
  std::atomic<int> sent_ = 0;
  std::atomic<int> admitted_ = 0, refused_ = 0, limited_ = 0, busy_ = 0, other_ = 0;
  std::vector<std::thread> threads_;
};

// The member signs in from a machine the account knows, every two seconds (below the bound on
// one source's right passwords), while a stranger signs in to its own two accounts.
void BM_MemberBesideATwoAccountRightPasswordFlood(benchmark::State& state) {
  ServiceProgram server = behindTheProxy();
  Client stranger(server.port(), "198.51.100.7");
  Client member(server.port(), "203.0.113.5");
  if (stranger.signUp("one@example.com") != 201 || stranger.signUp("two@example.com") != 201 ||
      member.signUp("member@example.com") != 201 || member.signIn("member@example.com", kPassword) != 200)
    return state.SkipWithError("the accounts could not be set up");
  Flooding flood(server.port(), 32, "198.51.100.7", [](Client& client, int i, int /*round*/) {
    return client.signIn(i % 2 ? "one@example.com" : "two@example.com", kPassword);
  });
  Tally tally;
  for (auto _ : state) {
    timed(tally, [&] { return member.signIn("member@example.com", kPassword); });
    std::this_thread::sleep_for(std::chrono::seconds(2));
  }
  tally.report(state, "member_");
  flood.report(state);
}

// The member signs in from a new machine each time, and a newcomer signs up from another, while a
// stranger sends wrong passwords for a new address every time.
void BM_MemberBesideAWrongPasswordFlood(benchmark::State& state) {
  ServiceProgram server = behindTheProxy();
  Client member(server.port(), "203.0.113.5");
  if (member.signUp("member@example.com") != 201) return state.SkipWithError("the member could not sign up");
  Flooding flood(server.port(), 24, "198.51.100.9", [](Client& client, int i, int n) {
    return client.signIn("stranger" + std::to_string(i) + "-" + std::to_string(n) + "@example.com", "wrong guess");
  });
  Tally members, newcomers;
  Client newcomer(server.port(), "192.0.2.1");
  int machine = 0;
  for (auto _ : state) {
    ++machine;
    member.at("203.0.113." + std::to_string(100 + machine));
    timed(members, [&] { return member.signIn("member@example.com", kPassword); });
    newcomer.at("192.0.2." + std::to_string(100 + machine));
    timed(newcomers, [&] { return newcomer.signUp("newcomer" + std::to_string(machine) + "@example.com"); });
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  members.report(state, "member_");
  newcomers.report(state, "signup_");
  flood.report(state);
}

BENCHMARK(BM_MemberBesideATwoAccountRightPasswordFlood)->Iterations(14)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_MemberBesideAWrongPasswordFlood)->Iterations(20)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
