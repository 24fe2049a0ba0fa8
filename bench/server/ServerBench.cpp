// Requests per second and p99 latency of the household service over loopback HTTP with 16
// concurrent clients, each on its own kept-alive connection, against a database file.
#include "server/api/Credentials.h"
#include "server/api/HouseholdApi.h"
#include "server/http/AccessLog.h"
#include "server/http/HttpFrontend.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pelmora::server;

constexpr int kClients = 16;

// One service for the whole run: the program's own settings, its log written to /dev/null.
struct Service {
  std::filesystem::path folder;
  std::FILE* logSink = nullptr;
  std::unique_ptr<AccessLog> log;
  std::unique_ptr<HouseholdApi> api;
  std::unique_ptr<HttpFrontend> frontend;
  std::string token;

  Service() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-server-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder = pattern;
    logSink = std::fopen("/dev/null", "w");
    log = std::make_unique<AccessLog>(logSink);
    HouseholdApi::Options options;
    options.dataPath = (folder / "household.db").string();
    api = std::make_unique<HouseholdApi>(options);
    HttpFrontend::Options http;
    http.observe = [this](const Exchange& exchange) { log->write(exchange); };
    frontend = std::make_unique<HttpFrontend>(*api, http);

    httplib::Client client("127.0.0.1", frontend->port());
    auto signUp =
        client.Post("/api/v1/auth/signup", R"({"name":"Bench","email":"bench@example.com","password":"correct horse"})",
                    "application/json");
    token = Json::parse(signUp->body).at("accessToken");
    for (int i = 0; i < 20; ++i) post(client, "Item " + std::to_string(i));
  }

  ~Service() {
    frontend.reset();
    api.reset();
    std::fclose(logSink);
    std::filesystem::remove_all(folder);
  }

  httplib::Headers headers() const { return {{"Authorization", "Bearer " + token}}; }

  int post(httplib::Client& client, const std::string& name) const {
    auto result =
        client.Post("/api/v1/groceries", headers(), Json{{"name", name}, {"quantity", "1"}}.dump(), "application/json");
    return result ? result->status : 0;
  }

  int read(httplib::Client& client) const {
    auto result = client.Get("/api/v1/groceries", headers());
    return result ? result->status : 0;
  }
};

Service* service = nullptr;

void startService(const benchmark::State&) { service = new Service(); }
void stopService(const benchmark::State&) {
  delete service;
  service = nullptr;
}

template <class Request>
void runClient(benchmark::State& state, Request request, int expectedStatus) {
  httplib::Client client("127.0.0.1", service->frontend->port());
  client.set_keep_alive(true);
  // Headers and body go out in two writes; without this the body waits for a delayed ACK.
  client.set_tcp_nodelay(true);
  std::vector<double> latenciesMs;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    int status = request(client);
    latenciesMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (status != expectedStatus) {
      state.SkipWithError(("unexpected status " + std::to_string(status)).c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  if (latenciesMs.empty()) return;
  std::sort(latenciesMs.begin(), latenciesMs.end());
  double p99 = latenciesMs[std::min(latenciesMs.size() - 1, latenciesMs.size() * 99 / 100)];
  state.counters["p99_ms"] = benchmark::Counter(p99, benchmark::Counter::kAvgThreads);
  state.counters["max_ms"] = benchmark::Counter(latenciesMs.back(), benchmark::Counter::kAvgThreads);
}

void BM_GroceryListRead(benchmark::State& state) {
  runClient(
      state, [](httplib::Client& client) { return service->read(client); }, 200);
}

void BM_GroceryItemAdd(benchmark::State& state) {
  int n = 0;
  runClient(
      state, [&n](httplib::Client& client) { return service->post(client, "Added " + std::to_string(n++)); }, 201);
}

BENCHMARK(BM_GroceryListRead)
    ->Setup(startService)
    ->Teardown(stopService)
    ->Threads(kClients)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_GroceryItemAdd)
    ->Setup(startService)
    ->Teardown(stopService)
    ->Threads(kClients)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
