// The pools' own bookkeeping, without sockets: what the answer room's look for an answer to drop
// costs (made, under the room's lock, on every answer taken past its bound), and what a turn among
// the serving threads' shares costs. Parties are a mix of households, tokens whose household is not
// known and clients without a token, spread over 64 networks.
#include "server/http/AnswerRoom.h"
#include "server/http/FairShares.h"
#include "server/http/Party.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace pelmora::server;

NetworkKey networkOf(int i) { return NetworkKey::of(NetAddress::v4(0x0a000000u + static_cast<std::uint32_t>(i))); }

// The `i`th party: a household, a token's, or nobody's, in turn.
Party partyOf(int i) {
  const std::string token = "eyJhbGciOiJIUzI1NiJ9.bench-token-" + std::to_string(i);
  switch (i % 3) {
    case 0:
      return Party::household(1000 + i);
    case 1:
      return Party::token(token);
    default:
      return Party();
  }
}
Party shareOf(int i) {
  if (i % 2 == 0) return Party::household(1000 + i);
  return Party::network(networkOf(i));
}

// range(0) answers going out; one holder holds the most, and asks for a byte more past the bound:
// the room weighs every answer's holder, finds none it may drop for it, and lets it go on.
void BM_AnswerRoomTakePastTheBound(benchmark::State& state) {
  const int answers = static_cast<int>(state.range(0));
  const auto still = AnswerRoom::Clock::now();
  AnswerRoom room(
      std::size_t(answers) * 1024 + (std::size_t{1} << 30),
      {.makingWait = std::chrono::milliseconds(0), .stall = std::chrono::hours(1)}, [](const void*) {},
      [still] { return still; });
  std::vector<char> connections(static_cast<std::size_t>(answers) + 1);
  std::vector<AnswerRoom::Answer> out;
  for (int i = 0; i < answers; ++i) {
    out.push_back(room.begin({networkOf(i % 64), partyOf(i)}, &connections[static_cast<std::size_t>(i)]));
    room.made(out.back(), 1024);
    room.goingOut(out.back());
  }
  const AnswerRoom::Holder heaviest{networkOf(0), partyOf(0)};
  out.push_back(room.begin(heaviest, &connections.back()));
  room.made(out.back(), std::size_t{1} << 30);
  room.goingOut(out.back());
  for (auto _ : state) {
    AnswerRoom::Answer more = room.begin(heaviest, &connections.back());
    benchmark::DoNotOptimize(room.take(more, 1, false));
  }
  state.SetItemsProcessed(state.iterations());
}

// range(0) parties each with work waiting; a turn takes one party's next work and runs it.
void BM_FairSharesTurn(benchmark::State& state) {
  const int parties = static_cast<int>(state.range(0));
  FairShares shares(2);
  std::vector<Party> keys;
  for (int i = 0; i < parties; ++i) keys.push_back(shareOf(i));
  std::size_t next = 0;
  for (auto _ : state) {
    shares.run(keys[next], [] {});
    next = (next + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_AnswerRoomTakePastTheBound)->Arg(64)->Arg(1024);
BENCHMARK(BM_FairSharesTurn)->Arg(64);
