/*
 * Builds benchmark data and reads benchmark answers. `prepare` signs households up through an
 * in-process `HouseholdApi`, each from its own address, and then writes their transactions
 * straight into the store. `readAnswer` reads one HTTP answer from a raw socket and can pace its
 * reading to a given byte rate.
 */
#include "bench/server/BenchHouseholds.h"

#include "server/api/HouseholdApi.h"
#include "server/api/NetAddress.h"

#include <nlohmann/json.hpp>

#include <sys/socket.h>

#include <chrono>
#include <thread>

namespace pelmora::server::bench {

namespace {

using Json = nlohmann::json;

// Texts as long as the service takes, of four-byte characters: the longest list a household keeps.
std::string emoji(std::size_t count) {
  std::string text;
  // Each character is four bytes, so `emoji(50)` makes 200 bytes.
  for (std::size_t i = 0; i < count; ++i) text += "\xF0\x9F\x98\x80";
  return text;
}

}  // namespace

void prepare(const std::string& data, std::vector<Household>& households) {
  HouseholdApi::Options options;
  options.dataPath = data;
  // The cheapest hashing keeps sign-ups fast, since the password only has to pass.
  options.hashing = PasswordHashing::cheapestForTests();
  HouseholdApi api(options);
  TransactionRecord record{0, 100, "expense", emoji(50), emoji(80), "2024-03-05", emoji(150)};
  for (std::size_t i = 0; i < households.size(); ++i) {
    std::string email = "bench" + std::to_string(i) + "@example.com";
    ApiRequest signUp{"POST",
                      "/auth/signup",
                      {},
                      std::nullopt,
                      Json{{"name", "Bench"}, {"email", email}, {"password", "correct horse"}}.dump(),
                      NetAddress::fromText("10.0.0." + std::to_string(i + 1))};
    Reply reply = api.handle(signUp);
    // The token is read from the sign-up reply, so a refused sign-up would have no `accessToken`
    // to read.
    households[i].token = reply.body->at("accessToken").get<std::string>();
    // Transactions go in through `change` rather than over the API, so thousands can be added
    // without passing request bounds.
    api.change([&](HouseholdStore& store) {
      std::int64_t home = store.userByEmail(email)->householdId;
      for (int n = 0; n < households[i].transactions; ++n) store.addTransaction(home, record);
    });
  }
}

bool readAnswer(int fd, double bytesPerSecond) {
  std::string received;
  std::vector<char> buffer(64 * 1024);
  auto start = std::chrono::steady_clock::now();
  std::size_t headerEnd = std::string::npos, length = 0;
  for (;;) {
    ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
    // A closed or failed socket before the body is complete counts as an incomplete answer.
    if (n <= 0) return false;
    received.append(buffer.data(), static_cast<std::size_t>(n));
    if (headerEnd == std::string::npos && (headerEnd = received.find("\r\n\r\n")) != std::string::npos) {
      // Only a 200 answer that states its length counts. For example, an answer without a
      // `Content-Length: ` in its head fails.
      if (received.rfind("HTTP/1.1 200", 0) != 0) return false;
      auto at = received.find("Content-Length: ");
      if (at == std::string::npos || at > headerEnd) return false;
      length = std::stoul(received.substr(at + 16));
    }
    // The answer is complete once the head, the blank line and the body have arrived. For example,
    // a `headerEnd` of 100 and a `length` of 500 need 604 bytes.
    if (headerEnd != std::string::npos && received.size() >= headerEnd + 4 + length) return true;
    if (bytesPerSecond > 0) {
      // Pacing is measured from the start of reading. At 4e6 bytes a second, 2 MB received sleeps
      // until 0.5 s after `start`.
      auto due = start + std::chrono::duration<double>(static_cast<double>(received.size()) / bytesPerSecond);
      std::this_thread::sleep_until(due);
    }
  }
}

}  // namespace pelmora::server::bench
