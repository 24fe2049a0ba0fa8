// Requests per second and p99 latency of the household service over loopback HTTP with 16
// concurrent clients, each on its own kept-alive connection, against a database file; another
// household's latency while clients read a 100,000-item list or while a household of 20,000
// places uploads positions, and an honest client's beside 200 connections that sent half a
// header; what a body at the size limit costs by its shape; the memory a flood of wrong sign-ins
// takes with the real password hashing.
#include "bench/server/BenchService.h"
#include "server/api/Bounds.h"
#include "server/api/Credentials.h"
#include "server/http/AccessLog.h"
#include "tests/server/LargeBodies.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pelmora::server;
using namespace pelmora::server::bench;
using pelmora::testing::repeated;
using pelmora::testing::wideObject;

constexpr int kClients = 16;

// One service for the whole run: the program's own settings, its log written to /dev/null.
struct Service {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> logSink{std::fopen("/dev/null", "w"), &std::fclose};
  AccessLog log{logSink.get()};
  BenchService bench{logged(log)};
  std::string token = bench.signUp("bench@example.com");

  Service() {
    httplib::Client client("127.0.0.1", bench.frontend->port());
    for (int i = 0; i < 20; ++i) post(client, "Item " + std::to_string(i));
  }

  static HttpFrontend::Options logged(AccessLog& log) {
    HttpFrontend::Options http;
    http.observe = [&log](const Exchange& exchange) { log.write(exchange); };
    return http;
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

double millisSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void reportLatencies(benchmark::State& state, std::vector<double> latenciesMs) {
  if (latenciesMs.empty()) return;
  std::sort(latenciesMs.begin(), latenciesMs.end());
  state.counters["p50_ms"] = latenciesMs[latenciesMs.size() / 2];
  state.counters["p99_ms"] = latenciesMs[std::min(latenciesMs.size() - 1, latenciesMs.size() * 99 / 100)];
  state.counters["max_ms"] = latenciesMs.back();
}

void startService(const benchmark::State&) { service = new Service(); }
void stopService(const benchmark::State&) {
  delete service;
  service = nullptr;
}

template <class Request>
void runClient(benchmark::State& state, Request request, int expectedStatus) {
  httplib::Client client("127.0.0.1", service->bench.frontend->port());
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

// A household keeps a bounded number of items, twenty of them put there by the set-up: each client
// adds a fixed number, all together no more than the room left.
constexpr int kAddsPerClient = 60;
static_assert(kAddsPerClient * kClients <= bounds::kGroceries - 20);

void BM_GroceryItemAdd(benchmark::State& state) {
  int n = 0;
  runClient(
      state, [&n](httplib::Client& client) { return service->post(client, "Added " + std::to_string(n++)); }, 201);
}

// Writes that a household can go on making for ever: an item added and deleted again, two write
// transactions an iteration. The list stays short, so the bound on its length is never met.
void BM_GroceryItemAddAndDelete(benchmark::State& state) {
  int n = 0;
  runClient(
      state,
      [&n](httplib::Client& client) {
        auto added =
            client.Post("/api/v1/groceries", service->headers(),
                        Json{{"name", "Added " + std::to_string(n++)}, {"quantity", "1"}}.dump(), "application/json");
        if (!added || added->status != 201) return added ? added->status : 0;
        auto id = Json::parse(added->body).at("id").get<std::string>();
        auto deleted = client.Delete("/api/v1/groceries/" + id, service->headers());
        return deleted ? deleted->status : 0;
      },
      204);
}

// Another household's GET /household while state.range(0) clients read a grocery list of
// state.range(1) items, spread over state.range(2) households of such lists.
void BM_OtherHouseholdBesideLongLists(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  const int items = static_cast<int>(state.range(1));
  const int households = std::max<int>(1, static_cast<int>(state.range(2)));
  std::vector<std::string> bigTokens;
  for (int h = 0; h < households; ++h) {
    std::string email = "big" + std::to_string(h) + "@example.com";
    bigTokens.push_back(service->bench.signUp(email));
    service->bench.api->change([&](HouseholdStore& store) {
      std::int64_t household = store.userByEmail(email)->householdId;
      for (int i = 0; i < items; ++i) store.addGrocery(household, "Item " + std::to_string(i), "1", false);
    });
  }
  std::string smallToken = service->bench.signUp("small@example.com");
  std::atomic<bool> stopping = false;
  std::atomic<int> longReads = 0;
  std::vector<std::thread> readers;
  for (int i = 0; i < clients; ++i) {
    readers.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", service->bench.frontend->port());
      client.set_keep_alive(true);
      client.set_read_timeout(60, 0);
      httplib::Headers headers{{"Authorization", "Bearer " + bigTokens[static_cast<std::size_t>(i % households)]}};
      while (!stopping) {
        if (auto answer = client.Get("/api/v1/groceries", headers); answer && answer->status == 200) ++longReads;
      }
    });
  }
  while (longReads < clients) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  httplib::Client client("127.0.0.1", service->bench.frontend->port());
  client.set_keep_alive(true);
  httplib::Headers headers{{"Authorization", "Bearer " + smallToken}};
  std::vector<double> latenciesMs;
  int before = longReads;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto answer = client.Get("/api/v1/household", headers);
    latenciesMs.push_back(millisSince(start));
    if (!answer || answer->status != 200) state.SkipWithError("the other household was not served");
    // Spread over seconds, so that many long reads run their whole course meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  state.counters["long_reads"] = longReads - before;
  stopping = true;
  for (auto& reader : readers) reader.join();
  reportLatencies(state, std::move(latenciesMs));
}

// Another household's POST /groceries while four members of a household of 20,000 places (made
// before any bound on them) upload positions inside every one of them, back to back.
void BM_OtherHouseholdBesidePlaceUploads(benchmark::State& state) {
  std::string placesToken = service->bench.signUp("places@example.com");
  std::string otherToken = service->bench.signUp("other@example.com");
  service->bench.api->change([&](HouseholdStore& store) {
    std::int64_t household = store.userByEmail("places@example.com")->householdId;
    for (int i = 0; i < 20000; ++i) {
      store.addPlace(household, PlaceRecord{0, "Place " + std::to_string(i), std::nullopt, 38.7139, -9.1394, 100});
    }
  });
  const std::string position = R"({"latitude":38.7139,"longitude":-9.1394})";
  httplib::Headers placesHeaders{{"Authorization", "Bearer " + placesToken}};
  {
    httplib::Client client("127.0.0.1", service->bench.frontend->port());
    client.set_read_timeout(300, 0);
    client.Post("/api/v1/location", placesHeaders, position, "application/json");  // the arrivals
  }
  std::atomic<bool> stopping = false;
  std::atomic<int> uploads = 0;
  std::vector<std::thread> uploaders;
  for (int i = 0; i < 4; ++i) {
    uploaders.emplace_back([&] {
      httplib::Client client("127.0.0.1", service->bench.frontend->port());
      client.set_keep_alive(true);
      client.set_read_timeout(300, 0);
      while (!stopping) {
        if (auto answer = client.Post("/api/v1/location", placesHeaders, position, "application/json");
            answer && answer->status == 204)
          ++uploads;
      }
    });
  }
  httplib::Client client("127.0.0.1", service->bench.frontend->port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  httplib::Headers headers{{"Authorization", "Bearer " + otherToken}};
  std::vector<double> latenciesMs;
  int n = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto answer =
        client.Post("/api/v1/groceries", headers,
                    Json{{"name", "Item " + std::to_string(n++)}, {"quantity", "1"}}.dump(), "application/json");
    latenciesMs.push_back(millisSince(start));
    if (!answer || answer->status != 201) state.SkipWithError("the other household's write failed");
    // Spread over seconds, so that the writes meet the uploads at every stage.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stopping = true;
  for (auto& uploader : uploaders) uploader.join();
  state.counters["uploads"] = uploads.load();
  reportLatencies(state, std::move(latenciesMs));
}

// An honest GET /groceries while 200 connections sit on half a header.
void BM_HonestBesideSlowHeaders(benchmark::State& state) {
  std::vector<int> slow;
  for (int i = 0; i < 200; ++i) {
    int fd = connectTo(service->bench.frontend->port());
    const char partial[] = "GET /api/v1/groceries HTTP/1.1\r\nHo";
    send(fd, partial, sizeof partial - 1, MSG_NOSIGNAL);
    slow.push_back(fd);
  }
  httplib::Client client("127.0.0.1", service->bench.frontend->port());
  std::vector<double> latenciesMs;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (service->read(client) != 200) state.SkipWithError("the honest client was not served");
    latenciesMs.push_back(millisSince(start));
  }
  for (int fd : slow) close(fd);
  reportLatencies(state, std::move(latenciesMs));
}

// 48 clients sign in with a wrong password at once, with the program's own Argon2id cost; the
// process's peak resident memory over the flood, and an unrelated read's latency meanwhile.
void BM_LoginFlood(benchmark::State& state) {
  std::string token = service->bench.signUp("flood@example.com");
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak
    long before = statusKiB("VmRSS");
    std::atomic<bool> flooding = true;
    std::vector<std::thread> attackers;
    for (int i = 0; i < 48; ++i) {
      attackers.emplace_back([] {
        httplib::Client client("127.0.0.1", service->bench.frontend->port());
        client.set_read_timeout(300, 0);
        for (int n = 0; n < 1; ++n) {
          client.Post("/api/v1/auth/login", R"({"email":"flood@example.com","password":"wrong guess"})",
                      "application/json");
        }
      });
    }
    std::vector<double> latenciesMs;
    httplib::Client client("127.0.0.1", service->bench.frontend->port());
    client.set_keep_alive(true);
    std::thread watcher([&] {
      for (auto& attacker : attackers) attacker.join();
      flooding = false;
    });
    auto floodStart = std::chrono::steady_clock::now();
    while (flooding) {
      auto start = std::chrono::steady_clock::now();
      service->read(client);
      latenciesMs.push_back(millisSince(start));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    watcher.join();
    state.counters["flood_s"] = millisSince(floodStart) / 1000;
    state.counters["rss_before_mb"] = static_cast<double>(before) / 1024;
    state.counters["peak_rss_mb"] = static_cast<double>(statusKiB("VmHWM")) / 1024;
    reportLatencies(state, std::move(latenciesMs));
  }
}

// The time one body of about 1 MiB, the size limit, takes to be answered on a route that needs no
// account: 0 a flat array of 524,000 numbers, read whole; 1 an object of 131,000 keys; 2 arrays
// nested 524,000 deep; 3 objects nested 174,000 deep. Each is read in time linear in its size, so
// the last three cost about what the first does.
void BM_BodyAtTheSizeLimit(benchmark::State& state) {
  std::string body;
  switch (state.range(0)) {
    case 0:
      body = "[" + repeated("0,", "0", "", 524'000).substr(2) + "]";
      break;
    case 1:
      body = wideObject(131'000);
      break;
    case 2:
      body = repeated("[", "", "]", 524'000);
      break;
    default:
      body = repeated(R"({"a":)", "0", "}", 174'000);
      break;
  }
  httplib::Client client("127.0.0.1", service->bench.frontend->port());
  client.set_keep_alive(true);
  client.set_read_timeout(120, 0);
  std::vector<double> latenciesMs;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto answer = client.Post("/api/v1/auth/refresh", body, "application/json");
    latenciesMs.push_back(millisSince(start));
    if (!answer || answer->status != 400) state.SkipWithError("the body was not refused");
  }
  reportLatencies(state, std::move(latenciesMs));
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
    ->Iterations(kAddsPerClient);
BENCHMARK(BM_GroceryItemAddAndDelete)
    ->Setup(startService)
    ->Teardown(stopService)
    ->Threads(kClients)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK(BM_OtherHouseholdBesideLongLists)
    ->Args({48, 1000, 12})
    ->Args({48, 1000, 1})
    ->Setup(startService)
    ->Teardown(stopService)
    ->UseRealTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtherHouseholdBesideLongLists)
    ->Args({8, 100000, 1})
    ->Setup(startService)
    ->Teardown(stopService)
    ->UseRealTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtherHouseholdBesideLongLists)
    ->Args({48, 20000, 1})
    ->Setup(startService)
    ->Teardown(stopService)
    ->UseRealTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OtherHouseholdBesidePlaceUploads)
    ->Setup(startService)
    ->Teardown(stopService)
    ->UseRealTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HonestBesideSlowHeaders)
    ->Setup(startService)
    ->Teardown(stopService)
    ->UseRealTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodyAtTheSizeLimit)
    ->DenseRange(0, 3)
    ->Setup(startService)
    ->Teardown(stopService)
    ->UseRealTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoginFlood)
    ->Setup(startService)
    ->Teardown(stopService)
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
