// What one account can make the household service do to the others: another household's write
// beside eight clients posting sign-outs of nearly 1 MiB, the bytes one account stores in a
// minute, and a renewal's time after the account renewed 8,000 times. Over loopback HTTP against
// a database file, with the program's own settings; each benchmark has a service of its own.
#include "server/api/HouseholdApi.h"
#include "server/http/HttpFrontend.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace pelmora::server;
using SteadyClock = std::chrono::steady_clock;

double millisSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

double percentile(std::vector<double> values, int percent) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * static_cast<std::size_t>(percent) / 100)];
}

struct StoreService {
  std::filesystem::path folder;
  std::unique_ptr<HouseholdApi> api;
  std::unique_ptr<HttpFrontend> frontend;

  StoreService() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-store-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder = pattern;
    HouseholdApi::Options options;
    options.dataPath = dataPath();
    options.hashing = PasswordHashing::cheapestForTests();
    api = std::make_unique<HouseholdApi>(options);
    frontend = std::make_unique<HttpFrontend>(*api, HttpFrontend::Options{});
  }

  ~StoreService() {
    frontend.reset();
    api.reset();
    std::filesystem::remove_all(folder);
  }

  std::string dataPath() const { return (folder / "household.db").string(); }

  std::unique_ptr<httplib::Client> client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", frontend->port());
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_read_timeout(120, 0);
    client->set_write_timeout(120, 0);
    return client;
  }

  Json signUp(const std::string& email) const {
    auto answer = client()->Post("/api/v1/auth/signup",
                                 Json{{"name", "Bench"}, {"email", email}, {"password", "correct horse"}}.dump(),
                                 "application/json");
    return Json::parse(answer->body);
  }

  // The file's pages and its write-ahead log.
  std::uintmax_t storedBytes() const {
    std::error_code error;
    std::uintmax_t log = std::filesystem::file_size(dataPath() + "-wal", error);
    return std::filesystem::file_size(dataPath()) + (error ? 0 : log);
  }
};

httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// Another household's POST /groceries while eight clients post sign-outs of nearly 1 MiB that
// carry a token shape, back to back.
void BM_OtherWriteBesideLargeSignOuts(benchmark::State& state) {
  StoreService service;
  std::string other = service.signUp("other@example.com").at("accessToken");
  const std::string body =
      Json{{"refreshToken", std::string(64, 'a')}, {"padding", std::string(1000 * 1000, 'x')}}.dump();
  std::atomic<bool> stopping = false;
  std::atomic<int> signOuts = 0;
  std::vector<std::thread> clients;
  for (int i = 0; i < 8; ++i) {
    clients.emplace_back([&] {
      auto client = service.client();
      while (!stopping) {
        if (auto answer = client->Post("/api/v1/auth/logout", body, "application/json");
            answer && answer->status == 204)
          ++signOuts;
      }
    });
  }
  while (signOuts < 8) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto client = service.client();
  std::vector<double> latenciesMs;
  int n = 0;
  for (auto _ : state) {
    auto start = SteadyClock::now();
    auto answer =
        client->Post("/api/v1/groceries", bearer(other),
                     Json{{"name", "Item " + std::to_string(n++)}, {"quantity", "1"}}.dump(), "application/json");
    latenciesMs.push_back(millisSince(start));
    if (!answer || answer->status != 201) state.SkipWithError("the other household's write failed");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stopping = true;
  for (auto& thread : clients) thread.join();
  state.counters["sign_outs"] = signOuts.load();
  state.counters["p50_ms"] = percentile(latenciesMs, 50);
  state.counters["p99_ms"] = percentile(latenciesMs, 99);
}

// Eight connections of one account write as much as it may for a minute: each posts records
// with texts as long as the service takes (nearly 1 MiB while it takes that, else the longest
// text it accepts), to each kind of record in turn as one fills up.
void BM_StoredBytesOfOneAccountInAMinute(benchmark::State& state) {
  StoreService service;
  std::string token = service.signUp("filler@example.com").at("accessToken");
  std::uintmax_t before = service.storedBytes();
  auto wide = [](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "\xF0\x9F\x8D\x8E";
    return text;
  };
  struct Kind {
    const char* path;
    Json (*body)(const std::string& text);
    std::size_t bounded;
  };
  const Kind kinds[] = {
      {"/api/v1/groceries",
       [](const std::string& text) {
         return Json{{"name", text}, {"quantity", "1"}};
       },
       200},
      {"/api/v1/events",
       [](const std::string& text) {
         return Json{{"title", "Event"}, {"date", "2024-03-05"}, {"time", ""}, {"notes", text}};
       },
       500},
      {"/api/v1/transactions",
       [](const std::string& text) {
         return Json{{"amountCents", 1},
                     {"type", "expense"},
                     {"category", "Food"},
                     {"note", text},
                     {"occurredOn", "2024-03-05"}};
       },
       150},
      {"/api/v1/places",
       [](const std::string& text) {
         return Json{{"name", "Place"}, {"address", text}, {"latitude", 1}, {"longitude", 1}, {"radiusMeters", 10}};
       },
       500},
  };
  const std::string big = std::string(1000 * 1000, 'x');
  for (auto _ : state) {
    auto end = SteadyClock::now() + std::chrono::seconds(60);
    std::vector<std::thread> writers;
    std::atomic<long> accepted = 0;
    for (int i = 0; i < 8; ++i) {
      writers.emplace_back([&] {
        auto client = service.client();
        for (const Kind& kind : kinds) {
          const std::string bodies[] = {kind.body(big).dump(), kind.body(wide(kind.bounded)).dump()};
          for (const std::string& body : bodies) {
            while (SteadyClock::now() < end) {
              auto answer = client->Post(kind.path, bearer(token), body, "application/json");
              if (!answer || answer->status != 201) break;
              ++accepted;
            }
          }
        }
      });
    }
    for (auto& thread : writers) thread.join();
    state.counters["accepted"] = static_cast<double>(accepted.load());
  }
  state.counters["stored_MiB"] = static_cast<double>(service.storedBytes() - before) / (1 << 20);
}

// The account renews its sign-in 8,000 times (each renewal used to leave an access token behind,
// live for 15 minutes), then the time of one renewal.
void BM_RenewalAfter8000Renewals(benchmark::State& state) {
  StoreService service;
  std::string refreshToken = service.signUp("renewer@example.com").at("refreshToken");
  auto client = service.client();
  auto renew = [&] {
    auto answer = client->Post("/api/v1/auth/refresh", Json{{"refreshToken", refreshToken}}.dump(), "application/json");
    if (!answer || answer->status != 200) return false;
    refreshToken = Json::parse(answer->body).at("refreshToken");
    return true;
  };
  for (int i = 0; i < 8000; ++i) {
    if (!renew()) state.SkipWithError("a renewal failed");
  }
  std::vector<double> latenciesMs;
  for (auto _ : state) {
    auto start = SteadyClock::now();
    if (!renew()) state.SkipWithError("a renewal failed");
    latenciesMs.push_back(millisSince(start));
  }
  state.counters["p50_ms"] = percentile(latenciesMs, 50);
  state.counters["p99_ms"] = percentile(latenciesMs, 99);
}

}  // namespace

BENCHMARK(BM_OtherWriteBesideLargeSignOuts)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredBytesOfOneAccountInAMinute)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RenewalAfter8000Renewals)->Iterations(500)->UseRealTime()->Unit(benchmark::kMillisecond);
