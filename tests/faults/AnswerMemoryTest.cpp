// How much memory the largest answer the client accepts costs on its way to records, and what the
// answers a hostile server can send within that size cost. Every allocation of the process is
// counted (this binary replaces operator new), so it is not built with AddressSanitizer, which
// replaces it too.

#include "platform/http/CurlHttpClient.h"
#include "platform/json/JsonError.h"
#include "services/groceries/GroceriesService.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/FaultServer.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<std::size_t> allocated{0};
std::atomic<std::size_t> peak{0};

void* counted(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  const std::size_t now = allocated += malloc_usable_size(block);
  std::size_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return block;
}

void uncounted(void* block) noexcept {
  if (!block) return;
  allocated -= malloc_usable_size(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* block) noexcept { uncounted(block); }
void operator delete[](void* block) noexcept { uncounted(block); }
void operator delete(void* block, std::size_t) noexcept { uncounted(block); }
void operator delete[](void* block, std::size_t) noexcept { uncounted(block); }

namespace pelmora {
namespace {

using testing::failureOf;
using testing::FaultConnection;
using testing::FaultServer;
using testing::RawRequest;

constexpr std::size_t kCap = 8 * 1024 * 1024;

// A JSON array of `piece` repeated to just under the cap.
std::string arrayOf(const std::string& piece) {
  std::string text = "[";
  text.reserve(kCap);
  while (text.size() + piece.size() + 1 < kCap - 64) {
    if (text.size() > 1) text += ",";
    text += piece;
  }
  return text + "]";
}

struct Measure {
  std::string outcome;
  double ratio;  // peak bytes over the answer's size
};

// Fetches the grocery list from a server that answers with `body`, through the real client.
Measure fetchThrough(const std::string& body) {
  const std::string answer = FaultServer::answer(200, body);
  FaultServer server([&answer](const RawRequest&, FaultConnection& c) { c.send(answer); });
  auto api = std::make_shared<testing::LoopbackApi>(server.baseUrl());
  GroceriesService groceries(api);
  const std::size_t before = allocated.load();
  peak = before;
  std::string outcome = failureOf(groceries.fetch());
  return {outcome, static_cast<double>(peak.load() - before) / static_cast<double>(body.size())};
}

// The body, the parsed tree and the records live at once. Records of a few short fields cost the
// most per byte of text: each record's size is fixed (three strings, the checked flag and the
// version), and it is held twice, as read and as the program's, so 64 bytes of text cost just over
// twelve times their size in the optimised build. Ids as the service issues them (36 characters)
// bring it under ten times.
TEST(AnswerMemory, TheLargestAcceptedAnswerCostsAboutTenTimesItsSize) {
  struct Case {
    const char* name;
    std::string item;
    double bound;
  };
  const std::vector<Case> cases = {
      {"grocery list with service ids",
       R"({"id":"c2f1e0b4-6a7d-4e57-9a55-2f0f1c3b9d10","name":"Oat milk","quantity":"2 cartons","checked":false})",
       10.0},
      {"grocery list of the shortest fields", R"({"id":"g-10001","name":"Milk","quantity":"2 l","checked":false})",
       12.5},
  };
  for (const Case& c : cases) {
    const std::string list = arrayOf(c.item);
    ASSERT_GT(list.size(), kCap - 1024);

    Measure measure = fetchThrough(list);

    EXPECT_EQ(measure.outcome, "no failure") << c.name;
    EXPECT_LE(measure.ratio, c.bound) << c.name;
    std::printf("peak for a %.1f MiB %s: %.1f times its size\n", list.size() / 1048576.0, c.name, measure.ratio);
  }
}

TEST(AnswerMemory, HostileShapesWithinTheCapFailAsUnreadableWithoutASpike) {
  const std::vector<std::pair<const char*, std::string>> shapes = {
      {"empty objects", arrayOf("{}")},
      {"empty arrays", arrayOf("[]")},
      {"small numbers", arrayOf("0")},
      {"open brackets", std::string(kCap - 64, '[')},
  };
  for (const auto& [name, body] : shapes) {
    Measure measure = fetchThrough(body);
    EXPECT_EQ(measure.outcome, JsonError::kMessage) << name;
    EXPECT_LE(measure.ratio, 10.0) << name;
    std::printf("peak for %.1f MiB of %s: %.1f times its size\n", body.size() / 1048576.0, name, measure.ratio);
  }
}

}  // namespace
}  // namespace pelmora
