// The memory fifty clients that never read their answer add to the household service while they
// hang on a 100,000-item grocery list, and what is left once they are gone.
#include "server/api/HouseholdApi.h"
#include "server/http/HttpFrontend.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace pelmora::server;
using namespace std::chrono_literals;

constexpr int kReaders = 50;

long memoryMiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1)) / 1024;
  }
  return -1;
}

long residentMiB() { return memoryMiB("VmRSS"); }

// A client that asks for the list and never reads a byte: its receive window stays small.
int slowReader(int port, const std::string& token) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int window = 4096;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string request =
      "GET /api/v1/groceries HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
  // A reader that could not connect or send is missing from the figure: the wait below runs out.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  return fd;
}

void BM_SlowReadersMemory(benchmark::State& state) {
  // As the program sets its allocator: large answers are mapped one by one.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-server-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return state.SkipWithError("cannot make a temporary folder");
  std::filesystem::path folder = pattern;
  {
    HouseholdApi::Options options;
    options.dataPath = (folder / "household.db").string();
    HouseholdApi api(options);
    std::atomic<int> listed = 0;
    HttpFrontend::Options http;
    http.observe = [&](const Exchange& exchange) {
      if (exchange.route == "/groceries") ++listed;
    };
    HttpFrontend frontend(api, http);
    httplib::Client client("127.0.0.1", frontend.port());
    client.set_read_timeout(60, 0);
    auto signUp =
        client.Post("/api/v1/auth/signup", R"({"name":"Bench","email":"bench@example.com","password":"correct horse"})",
                    "application/json");
    std::string token = Json::parse(signUp->body).at("accessToken");
    api.change([&](HouseholdStore& store) {
      std::int64_t household = store.userByEmail("bench@example.com")->householdId;
      for (int i = 0; i < 100000; ++i) store.addGrocery(household, "Item " + std::to_string(i), "1", false);
    });
    client.Get("/api/v1/groceries", {{"Authorization", "Bearer " + token}});

    for (auto _ : state) {
      std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak
      long before = residentMiB();
      int wanted = listed + kReaders;
      std::vector<int> readers;
      for (int i = 0; i < kReaders; ++i) readers.push_back(slowReader(frontend.port(), token));
      auto deadline = std::chrono::steady_clock::now() + 60s;
      while (listed < wanted && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
      std::this_thread::sleep_for(1s);  // the answers reach the loop and start going out
      long during = residentMiB();
      state.counters["rss_peak_added_mb"] = static_cast<double>(memoryMiB("VmHWM") - before);
      for (int fd : readers) close(fd);
      std::this_thread::sleep_for(2s);  // the loop sees the closes and frees the answers
      state.counters["rss_before_mb"] = static_cast<double>(before);
      state.counters["rss_added_mb"] = static_cast<double>(during - before);
      state.counters["rss_left_mb"] = static_cast<double>(residentMiB() - before);
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_SlowReadersMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
