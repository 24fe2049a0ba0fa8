#include "tests/server/ServerHarness.h"

#include "server/api/HouseholdStore.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

namespace pelmora::testing {
namespace {

using server::HouseholdStore;

// What the service takes as a transaction's type and as a password: exactly what the app sends,
// and the same password however its accented letters were composed.
class ServerInputFormsTest : public ::testing::Test {
 protected:
  Answer login(const std::string& email, const std::string& password) {
    return server.api().call("POST", "/auth/login", "", Json{{"email", email}, {"password", password}});
  }

  ServerHarness server;
};

TEST_F(ServerInputFormsTest, ATransactionIsAnExpenseOrIncomeAndNothingElse) {
  const std::string token = server.api().signUp("robin@example.com").at("accessToken");
  struct Case {
    const char* type;
    int status;
  };
  const Case cases[] = {
      {"expense", 201},
      {"income", 201},
      {"Expense", 422},
      {"EXPENSE", 422},
      {"expense ", 422},
      {"spending", 422},
      {"", 422},
      {"\u0435\u0445\u0440\u0435\u043d\u0455\u0435", 422},  // Cyrillic letters that look like "expense"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Answer answer = server.api().call(
        "POST", "/transactions", token,
        Json{{"amountCents", 100}, {"type", c.type}, {"category", "Food"}, {"occurredOn", "2024-03-05"}});
    EXPECT_EQ(answer.status, c.status);
    if (c.status == 422) {
      EXPECT_NE(answer.error().find("type"), std::string::npos) << answer.error();
    }
  }
  Json summary = server.api().call("GET", "/budget/summary?month=2024-03", token).json();
  EXPECT_EQ(summary.at("spentCents"), 100);
  EXPECT_EQ(summary.at("incomeCents"), 100);
}

// "é" typed as one character (composed, NFC) or as "e" and a combining accent (NFD).
TEST_F(ServerInputFormsTest, APasswordSignsInWhicheverWayItsAccentsWereComposed) {
  const std::string composed = "caf\u00e9 cr\u00e8me";
  const std::string decomposed = "cafe\u0301 cre\u0300me";
  server.api().signUp("nfc@example.com", "Ann", composed);
  server.api().signUp("nfd@example.com", "Bo", decomposed);
  // An account made before passwords were composed holds a hash of the bytes as typed then.
  char oldHash[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(oldHash, decomposed.data(), decomposed.size(), crypto_pwhash_OPSLIMIT_MIN,
                              crypto_pwhash_MEMLIMIT_MIN),
            0);
  server.routes().change([&](HouseholdStore& store) { store.createUser("old@example.com", oldHash, "Cy"); });

  struct Case {
    const char* email;
    std::string typed;
    int status;
  };
  const Case cases[] = {
      {"nfc@example.com", composed, 200},
      {"nfc@example.com", decomposed, 200},
      {"nfd@example.com", composed, 200},
      {"nfd@example.com", decomposed, 200},
      {"old@example.com", decomposed, 200},
      {"nfc@example.com", "cafe creme", 401},
      {"nfc@example.com", "caf\u00e9 cr\u00e8me ", 401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.email) + " " +
                 (c.typed == composed     ? "composed"
                  : c.typed == decomposed ? "decomposed"
                                          : c.typed));
    EXPECT_EQ(login(c.email, c.typed).status, c.status);
  }
}

}  // namespace
}  // namespace pelmora::testing
