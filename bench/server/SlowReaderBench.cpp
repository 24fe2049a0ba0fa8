// The memory fifty clients that never read their answer add to the household service while they
// hang on a 100,000-item grocery list, and what is left once they are gone.
#include "bench/server/BenchService.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace pelmora::server;
using namespace pelmora::server::bench;
using namespace std::chrono_literals;

constexpr int kReaders = 50;

// A client that asks for the list and never reads a byte: its receive window stays small.
int slowReader(int port, const std::string& token) {
  int fd = connectTo(port, 4096);
  std::string request =
      "GET /api/v1/groceries HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
  // A reader that could not connect or send is missing from the figure: the wait below runs out.
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  return fd;
}

void BM_SlowReadersMemory(benchmark::State& state) {
  allocateAsTheProgram();
  std::atomic<int> listed = 0;
  HttpFrontend::Options http = BenchService::quiet();
  http.observe = [&](const Exchange& exchange) {
    if (exchange.route == "/groceries") ++listed;
  };
  BenchService service(std::move(http));
  std::string token = service.signUp("bench@example.com");
  service.api->change([&](HouseholdStore& store) {
    std::int64_t household = store.userByEmail("bench@example.com")->householdId;
    for (int i = 0; i < 100000; ++i) store.addGrocery(household, "Item " + std::to_string(i), "1", false);
  });
  httplib::Client client("127.0.0.1", service.frontend->port());
  client.set_read_timeout(60, 0);
  client.Get("/api/v1/groceries", {{"Authorization", "Bearer " + token}});

  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak
    long before = statusMiB("VmRSS");
    int wanted = listed + kReaders;
    std::vector<int> readers;
    for (int i = 0; i < kReaders; ++i) readers.push_back(slowReader(service.frontend->port(), token));
    auto deadline = std::chrono::steady_clock::now() + 60s;
    while (listed < wanted && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(1s);  // the answers reach the loop and start going out
    long during = statusMiB("VmRSS");
    state.counters["rss_peak_added_mb"] = static_cast<double>(statusMiB("VmHWM") - before);
    for (int fd : readers) close(fd);
    std::this_thread::sleep_for(2s);  // the loop sees the closes and frees the answers
    state.counters["rss_before_mb"] = static_cast<double>(before);
    state.counters["rss_added_mb"] = static_cast<double>(during - before);
    state.counters["rss_left_mb"] = static_cast<double>(statusMiB("VmRSS") - before);
  }
}

}  // namespace

BENCHMARK(BM_SlowReadersMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
