// This build of the service's program side by side with another (the binary PELMORA_BENCH_BASE_SERVER
// names, an older build most often) in one run: each case runs its rounds alternating between the
// two, so that a machine busy at one moment weighs on both alike, and reports each build's median
// and their ratio (this build over the other; above 1 is more for "/s" figures, worse for "ms").
// Without PELMORA_BENCH_BASE_SERVER each case is skipped. Run it with the service on cores of its own
// where the machine has them (PELMORA_BENCH_SERVICE_CPUS, and the benchmark itself on others), and
// the load of the machine noted beside the figures (each case reports it as it ends, "load_1min").
// Every case here is named "Base/...": --benchmark_filter=^Base/ runs them all.
#include "bench/server/BenchHouseholds.h"
#include "bench/server/BenchService.h"
#include "bench/server/ServiceProgram.h"
#include "server/storage/Database.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace pelmora::server::bench;
using pelmora::server::Database;
using namespace std::chrono_literals;
using Json = nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

constexpr int kRounds = 4;
constexpr auto kRoundLength = 2s;
// The long list most cases read: a household's grocery list of years, about 3.9 MB as an answer.
constexpr int kLongGroceries = 50000;

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double percentile(std::vector<double> values, double at) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(at * static_cast<double>(values.size())))];
}

double millisSince(SteadyClock::time_point begun) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - begun).count();
}

// The service's processor time so far, user and system, in milliseconds.
double cpuMillis(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);
  }
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The households' data file, made by the base build over its own routes (so that a build of any
// age opens it; a newer build brings it up to date as it opens its copy): each household signed up
// from an address of its own, through the loopback address trusted as a proxy, with its
// transactions (of the longest texts the service takes) added. Kept in `folder` with its log.
// Then, past the bounds a client may reach, a long grocery list is written into one household's
// list straight in the file, as years of a large household's shopping would leave it.
struct LongGroceries {
  std::size_t household = 0;
  int items = 0;
};
void makeTemplate(const std::filesystem::path& folder, std::vector<Household>& households, LongGroceries groceries) {
  std::vector<std::string> options = {"--trusted-proxy", "127.0.0.1"};
  if (ServiceProgram::takes("--proxy-header")) options.insert(options.end(), {"--proxy-header", "X-Forwarded-For"});
  ServiceProgram maker(options);
  const Json transaction = {{"amountCents", 100},
                            {"type", "expense"},
                            {"category", std::string(50, 'c')},
                            {"merchant", std::string(80, 'm')},
                            {"occurredOn", "2024-03-05"},
                            {"note", std::string(150, 'n')}};
  for (std::size_t i = 0; i < households.size(); ++i) {
    httplib::Client client("127.0.0.1", maker.port());
    client.set_read_timeout(120, 0);
    const httplib::Headers from{{"X-Forwarded-For", "10.0.0." + std::to_string(i + 1)}};
    const Json signUp = {
        {"name", "Bench"}, {"email", "bench" + std::to_string(i) + "@example.com"}, {"password", "correct horse"}};
    auto answer = client.Post("/api/v1/auth/signup", from, signUp.dump(), "application/json");
    if (!answer || answer->status != 201) throw std::runtime_error("the base build signed up no household");
    households[i].token = Json::parse(answer->body).at("accessToken");
    httplib::Headers member = from;
    member.emplace("Authorization", "Bearer " + households[i].token);
    for (int n = 0; n < households[i].transactions; ++n)
      client.Post("/api/v1/transactions", member, transaction.dump(), "application/json");
  }
  std::filesystem::create_directories(folder);
  for (const char* end : {"", "-wal"}) {
    std::filesystem::path from = maker.dataFile().string() + end;
    if (std::filesystem::exists(from))
      std::filesystem::copy_file(from, folder / ("household.db" + std::string(end)),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  if (groceries.items == 0) return;
  Database file((folder / "household.db").string());
  const std::string fill =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(groceries.items) +
      ") INSERT INTO groceries (household_id, name, quantity, checked) "
      "SELECT (SELECT household_id FROM users WHERE email = 'bench" +
      std::to_string(groceries.household) + "@example.com'), 'Item ' || i, (i % 5) + 1, i % 7 = 0 FROM n";
  file.execute(fill.c_str());
}

// The machine's load over the last minute, as `uptime` shows it.
double loadAverage() {
  std::ifstream loads("/proc/loadavg");
  double minute = 0;
  loads >> minute;
  return minute;
}

// Runs `round` on a fresh program of each build in turn, over a copy of the households' data file
// (with a long grocery list where `groceries` says), `kRounds` times each, and reports the
// medians of each figure it returns, by name, with their ratio.
using Figures = std::vector<std::pair<std::string, double>>;
using Round = std::function<Figures(ServiceProgram&, const std::vector<Household>&)>;
void sideBySide(benchmark::State& state, const Round& round, std::vector<Household> households = {{"", 0}},
                LongGroceries groceries = {}) {
  const char* base = std::getenv("PELMORA_BENCH_BASE_SERVER");
  if (!base || !*base) {
    state.SkipWithError("PELMORA_BENCH_BASE_SERVER names no build to compare with");
    return;
  }
  const char* own = std::getenv("PELMORA_BENCH_SERVER");
  const std::string ownBinary = own ? own : "";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pelmora-bench-base-" + std::to_string(getpid()));
  setenv("PELMORA_BENCH_SERVER", base, 1);
  makeTemplate(folder, households, groceries);
  for (auto _ : state) {
    std::vector<std::pair<std::string, std::vector<double>>> figures[2];
    for (int n = 0; n < 2 * kRounds; ++n) {
      const int build = n % 2;  // 0: the base, 1: this build
      setenv("PELMORA_BENCH_SERVER", build == 0 ? base : ownBinary.c_str(), 1);
      ServiceProgram service({}, [&](const std::string& data) {
        for (const char* end : {"", "-wal"}) {
          std::filesystem::path from = folder / ("household.db" + std::string(end));
          if (std::filesystem::exists(from)) std::filesystem::copy_file(from, data + end);
        }
      });
      for (auto& [name, value] : round(service, households)) {
        auto& kept = figures[build];
        auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& entry) { return entry.first == name; });
        if (found == kept.end()) found = kept.emplace(kept.end(), name, std::vector<double>{});
        found->second.push_back(value);
      }
    }
    setenv("PELMORA_BENCH_SERVER", ownBinary.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    for (std::size_t i = 0; i < figures[1].size() && i < figures[0].size(); ++i) {
      const std::string& name = figures[1][i].first;
      const double then = median(figures[0][i].second);
      const double now = median(figures[1][i].second);
      state.counters[name + "_base"] = then;
      state.counters[name + "_now"] = now;
      state.counters[name + "_ratio"] = then == 0 ? 0 : now / then;
    }
    state.counters["load_1min"] = loadAverage();
  }
}

class Client {
 public:
  Client(int port, std::string token) : client_("127.0.0.1", port), token_(std::move(token)) {
    client_.set_read_timeout(120, 0);
    client_.set_keep_alive(true);
  }
  int get(const std::string& path) {
    auto answer = client_.Get("/api/v1" + path, {{"Authorization", "Bearer " + token_}});
    return answer ? answer->status : 0;
  }
  int add(int n) {
    const Json body = {{"name", "Milk " + std::to_string(n)}, {"quantity", "1"}};
    auto answer =
        client_.Post("/api/v1/groceries", {{"Authorization", "Bearer " + token_}}, body.dump(), "application/json");
    return answer ? answer->status : 0;
  }

 private:
  httplib::Client client_;
  std::string token_;
};

// Work on `count` threads until `length` has passed; how many pieces were done.
long onThreads(int count, std::chrono::milliseconds length, const std::function<bool(int, long)>& piece) {
  std::atomic<long> done = 0;
  std::atomic<bool> stopping = false;
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&, i] {
      for (long n = 0; !stopping; ++n) {
        if (piece(i, n)) ++done;
      }
    });
  }
  std::this_thread::sleep_for(length);
  stopping = true;
  for (auto& thread : threads) thread.join();
  return done.load();
}

// A household's long list read on `state.range(0)` connections: its 5,600 transactions (about
// 6.9 MB, state.range(1) == 0) or its 50,000 grocery items (state.range(1) == 1).
// Answers a second, and the service's processor time an answer.
void BM_LongListReads(benchmark::State& state) {
  const int connections = static_cast<int>(state.range(0));
  const bool groceries = state.range(1) == 1;
  const std::string path = groceries ? "/api/v1/groceries" : "/api/v1/transactions";
  sideBySide(state,
             [&](ServiceProgram& service, const std::vector<Household>& households) -> Figures {
               const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                                           households[0].token + "\r\nConnection: close\r\n\r\n";
               const double cpuBefore = cpuMillis(service.pid());
               const auto begun = SteadyClock::now();
               long answers = onThreads(connections, kRoundLength, [&](int, long) {
                 int fd = connectTo(service.port());
                 send(fd, request.data(), request.size(), MSG_NOSIGNAL);
                 const bool whole = readAnswer(fd, 0);
                 close(fd);
                 return whole;
               });
               const double seconds = millisSince(begun) / 1000;
               const double cpu = cpuMillis(service.pid()) - cpuBefore;
               return {{"reads_per_s", static_cast<double>(answers) / seconds},
                       {"cpu_ms_per_answer", answers == 0 ? 0 : cpu / static_cast<double>(answers)}};
             },
             {{"", groceries ? 0 : 5600}}, {0, groceries ? kLongGroceries : 0});
}

// Small reads (a household's short grocery list) one after another on one connection.
void BM_SmallReadsOneConnection(benchmark::State& state) {
  sideBySide(state, [&](ServiceProgram& service, const std::vector<Household>& households) -> Figures {
    Client client(service.port(), households[0].token);
    const auto begun = SteadyClock::now();
    long reads = 0;
    while (SteadyClock::now() - begun < kRoundLength) reads += client.get("/groceries") == 200;
    return {{"reads_per_s", static_cast<double>(reads) / (millisSince(begun) / 1000)}};
  });
}

// Grocery items added one after another by one client (the household's bound is far off).
void BM_GroceryAddsOneClient(benchmark::State& state) {
  sideBySide(state, [&](ServiceProgram& service, const std::vector<Household>& households) -> Figures {
    Client client(service.port(), households[0].token);
    const auto begun = SteadyClock::now();
    long added = 0;
    for (int n = 0; n < 900 && SteadyClock::now() - begun < kRoundLength; ++n) added += client.add(n) == 201;
    return {{"adds_per_s", static_cast<double>(added) / (millisSince(begun) / 1000)}};
  });
}

// A household's small read, 200 times, beside 8 clients of another household adding items, and
// (state.range(0) == 1) beside 2 readers of a third household's 50,000 grocery items too: its 99th
// percentile, the second slowest of the 200 and so the round's most uncertain figure, and its
// median beside it.
void BM_SmallReadBesideAdders(benchmark::State& state) {
  const bool readersToo = state.range(0) == 1;
  sideBySide(state,
             [&](ServiceProgram& service, const std::vector<Household>& households) -> Figures {
               std::atomic<bool> stopping = false;
               std::vector<std::thread> load;
               for (int i = 0; i < 8; ++i) {
                 load.emplace_back([&, i] {
                   Client adder(service.port(), households[1].token);
                   for (int n = 0; !stopping; ++n) {
                     if (adder.add(i * 100000 + n) != 201) std::this_thread::sleep_for(1ms);
                   }
                 });
               }
               for (int i = 0; readersToo && i < 2; ++i) {
                 load.emplace_back([&] {
                   Client reader(service.port(), households[2].token);
                   while (!stopping) reader.get("/groceries");
                 });
               }
               Client member(service.port(), households[0].token);
               std::vector<double> latencies;
               for (int i = 0; i < 200; ++i) {
                 const auto begun = SteadyClock::now();
                 member.get("/groceries");
                 latencies.push_back(millisSince(begun));
               }
               stopping = true;
               for (auto& thread : load) thread.join();
               return {{"small_read_p99_ms", percentile(latencies, 0.99)}, {"small_read_p50_ms", median(latencies)}};
             },
             {{"", 0}, {"", 0}, {"", 0}}, {2, kLongGroceries});
}

// A member's 100 adds beside 6 readers of another household's 50,000 grocery items: their 99th
// percentile.
void BM_WriteBesideReaders(benchmark::State& state) {
  sideBySide(state,
             [&](ServiceProgram& service, const std::vector<Household>& households) -> Figures {
               std::atomic<bool> stopping = false;
               std::vector<std::thread> readers;
               for (int i = 0; i < 6; ++i) {
                 readers.emplace_back([&] {
                   Client reader(service.port(), households[1].token);
                   while (!stopping) reader.get("/groceries");
                 });
               }
               Client member(service.port(), households[0].token);
               std::vector<double> latencies;
               for (int n = 0; n < 100; ++n) {
                 const auto begun = SteadyClock::now();
                 member.add(n);
                 latencies.push_back(millisSince(begun));
               }
               stopping = true;
               for (auto& thread : readers) thread.join();
               return {{"write_p99_ms", percentile(latencies, 0.99)}};
             },
             {{"", 0}, {"", 0}}, {1, kLongGroceries});
}

}  // namespace

BENCHMARK(BM_LongListReads)
    ->Name("Base/LongListReads")
    ->ArgNames({"connections", "groceries"})
    ->Args({6, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({6, 0})
    ->Args({2, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_SmallReadsOneConnection)
    ->Name("Base/SmallReadsOneConnection")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_GroceryAddsOneClient)
    ->Name("Base/GroceryAddsOneClient")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_SmallReadBesideAdders)
    ->Name("Base/SmallReadBesideAdders")
    ->ArgName("longReadersToo")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_WriteBesideReaders)
    ->Name("Base/WriteBesideReaders")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
