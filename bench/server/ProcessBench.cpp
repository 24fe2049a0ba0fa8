// The service program itself (ServiceProgram: the one built beside, or the binary
// PELMORA_BENCH_SERVER names, so that one build of these figures measures any build of the service): the peak memory
// the program adds while 6 and 12 clients read a full household's transactions at once, and a member reading its list
// slowly beside a stranger who asks for its own longer list four times a second and reads nothing.
#include "bench/server/BenchHouseholds.h"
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

// The program over a data file of `households`.
ServiceProgram serviceOf(std::vector<Household>& households) {
  return ServiceProgram({}, [&](const std::string& data) { prepare(data, households); });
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
