// What one client, or many at once, can make the household service hold while they send a request
// it never gets whole: one connection sending 256 MiB of chunk-size line or of trailer, and 300
// connections each sending a body of 1 MiB, with an honest client's latency beside them.
#include "bench/server/BenchService.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace pelmora::server;
using namespace pelmora::server::bench;
using SteadyClock = std::chrono::steady_clock;

// Sends until done or the service stops taking bytes.
void sendAll(int fd, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// state.range(0): 0 sends a chunk-size line of 256 MiB, 1 a trailer of 256 MiB.
void BM_OneHugeChunkLine(benchmark::State& state) {
  allocateAsTheProgram();
  BenchService service;
  std::string token = service.signUp("bench@example.com");
  const std::string piece(1 << 20, 'e');
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak
    long before = statusMiB("VmRSS");
    int fd = connectTo(service.frontend->port());
    sendAll(fd, "POST /api/v1/groceries HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                    "\r\nTransfer-Encoding: chunked\r\n\r\n");
    sendAll(fd, state.range(0) == 0 ? "1;" : "1\r\nx\r\n0\r\nX-Trailer: ");
    for (int i = 0; i < 256; ++i) sendAll(fd, piece);
    state.counters["rss_peak_added_mb"] = static_cast<double>(statusMiB("VmHWM") - before);
    close(fd);
  }
}

// 300 connections each send all but the last byte of a 1 MiB body, while an honest client reads
// its household.
void BM_ManyBodiesBesideAnHonestRead(benchmark::State& state) {
  allocateAsTheProgram();
  BenchService service;
  std::string token = service.signUp("bodies@example.com");
  std::string honestToken = service.signUp("honest@example.com");
  constexpr std::size_t kBody = 1 << 20;
  const std::string request = "POST /api/v1/groceries HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                              "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(kBody) +
                              "\r\n\r\n" + std::string(kBody - 1, 'x');
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";
    long before = statusMiB("VmRSS");
    std::vector<int> fds(300);
    for (int& fd : fds) fd = connectTo(service.frontend->port());
    std::atomic<int> sent = 0;
    std::vector<std::thread> senders;
    for (int t = 0; t < 30; ++t) {
      senders.emplace_back([&, t] {
        for (std::size_t i = static_cast<std::size_t>(t); i < fds.size(); i += 30) {
          sendAll(fds[i], request);
          ++sent;
        }
      });
    }
    httplib::Client client("127.0.0.1", service.frontend->port());
    client.set_read_timeout(30, 0);
    httplib::Headers headers{{"Authorization", "Bearer " + honestToken}};
    std::vector<double> latenciesMs;
    while (sent < static_cast<int>(fds.size()) || latenciesMs.size() < 20) {
      auto start = SteadyClock::now();
      auto answer = client.Get("/api/v1/household", headers);
      latenciesMs.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
      if (!answer || answer->status != 200) state.SkipWithError("the honest client was not served");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (auto& sender : senders) sender.join();
    state.counters["rss_peak_added_mb"] = static_cast<double>(statusMiB("VmHWM") - before);
    for (int fd : fds) close(fd);
    std::sort(latenciesMs.begin(), latenciesMs.end());
    state.counters["honest_p50_ms"] = latenciesMs[latenciesMs.size() / 2];
    state.counters["honest_max_ms"] = latenciesMs.back();
  }
}

}  // namespace

BENCHMARK(BM_OneHugeChunkLine)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ManyBodiesBesideAnHonestRead)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
