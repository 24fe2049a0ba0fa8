// A member's sign-ins beside a flood of wrong ones, with the program's own Argon2id cost: 24
// clients on the member's own machine (one source) each send sign-ins for a new address every
// time, while the member, who has signed in from there before, signs in with the right password
// once a second. How many of the member's sign-ins get in, and how long they take.
#include "bench/server/BenchService.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace pelmora::server;
using namespace pelmora::server::bench;

constexpr int kFloodClients = 24;

int signIn(httplib::Client& client, const std::string& email, const std::string& password) {
  auto answer =
      client.Post("/api/v1/auth/login", Json{{"email", email}, {"password", password}}.dump(), "application/json");
  return answer ? answer->status : 0;
}

void BM_MemberSignInBesideAFlood(benchmark::State& state) {
  BenchService service;
  const int port = service.frontend->port();
  service.signUp("member@example.com");
  {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(120, 0);
    if (signIn(client, "member@example.com", "correct horse") != 200) state.SkipWithError("the member cannot sign in");
  }
  std::atomic<bool> flooding = true;
  std::atomic<int> floodSent = 0;
  std::vector<std::thread> flood;
  for (int i = 0; i < kFloodClients; ++i) {
    flood.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(120, 0);
      for (int n = 0; flooding; ++n) {
        signIn(client, "stranger" + std::to_string(i) + "-" + std::to_string(n) + "@example.com", "wrong guess");
        ++floodSent;
      }
    });
  }
  while (floodSent < kFloodClients) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  httplib::Client member("127.0.0.1", port);
  member.set_read_timeout(120, 0);
  std::vector<double> latenciesMs;
  int admitted = 0, tries = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    int status = signIn(member, "member@example.com", "correct horse");
    latenciesMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++tries;
    if (status == 200) ++admitted;
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  flooding = false;
  for (auto& client : flood) client.join();
  std::sort(latenciesMs.begin(), latenciesMs.end());
  state.counters["admitted"] = admitted;
  state.counters["tries"] = tries;
  if (!latenciesMs.empty()) state.counters["p50_ms"] = latenciesMs[latenciesMs.size() / 2];
  state.counters["flood_sent"] = floodSent.load();
}

BENCHMARK(BM_MemberSignInBesideAFlood)->Iterations(14)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
