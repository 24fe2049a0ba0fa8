#include "platform/async/MainExecutor.h"
#include "platform/http/CurlHttpClient.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/LoopbackServer.h"

#include <benchmark/benchmark.h>

namespace pelmora {
namespace {

// One GET over a kept-alive loopback connection: the transport thread's hand-off both ways, the
// main-queue resume and libcurl's request and response handling.
void loopbackGet(benchmark::State& state) {
  testing::LoopbackServer server;
  server.respond("GET", "/groceries", {200, {{"Content-Type", "application/json"}}, R"([{"id":"1","name":"Milk"}])"});
  CurlHttpClient client;
  HttpRequest request{HttpMethod::Get, server.url("/groceries")};
  for (auto _ : state) {
    HttpResponse response = testing::runMain(client.send(request));
    benchmark::DoNotOptimize(response);
    if (response.status != 200) state.SkipWithError("unexpected status");
  }
}
BENCHMARK(loopbackGet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelmora

// The test support library brings a gtest main; this one only needs the main queue installed.
int main(int argc, char** argv) {
  pelmora::MainExecutor::install(&pelmora::testing::mainQueue());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
