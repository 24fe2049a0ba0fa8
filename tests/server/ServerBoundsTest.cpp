#include "tests/server/ServerHarness.h"

#include "server/api/Bounds.h"
#include "server/api/HouseholdStore.h"
#include "server/api/WireIds.h"
#include "server/api/WireText.h"
#include "server/storage/Database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pelmora::testing {
namespace {

using server::HouseholdStore;
namespace bounds = server::bounds;

// A text of `count` characters of four bytes each, the most a bound lets through in bytes.
std::string wide(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "\xF0\x9F\x8D\x8E";  // U+1F34E
  return text;
}

class ServerBoundsTest : public ::testing::Test {
 protected:
  Answer call(const std::string& method, const std::string& path, const Json& body) {
    return server.api().call(method, path, token, body);
  }

  std::int64_t household() {
    return server.routes().read([&](HouseholdStore& store) {
      return store.user(*server::parseWireId("u", account.at("userId").get<std::string>()))->householdId;
    });
  }

  ServerHarness server;
  Json account = server.api().signUp("robin@example.com");
  std::string token = account.at("accessToken");
};

struct TextCase {
  const char* name;
  const char* method;
  const char* path;
  const char* field;
  std::size_t limit;
  Json body;  // a valid body; the field is set to the text under test
  const char* refusal;
};

// Every text a household stores is bounded in characters, however many bytes each takes: at the
// bound it is kept, one past it is refused with a text that says which field and how long.
TEST_F(ServerBoundsTest, EveryStoredTextIsBounded) {
  const Json grocery{{"name", "Milk"}, {"quantity", "1"}, {"checked", false}};
  const Json event{{"title", "Dentist"}, {"date", "2024-03-05"}, {"time", ""}, {"notes", ""}};
  const Json transaction{{"amountCents", 100}, {"type", "expense"}, {"category", "Food"}, {"occurredOn", "2024-03-05"}};
  const Json place{{"name", "Home"}, {"latitude", 38.7}, {"longitude", -9.1}, {"radiusMeters", 100}};
  const TextCase cases[] = {
      {"household name",
       "PATCH",
       "/household",
       "name",
       bounds::kHouseholdName,
       {{"name", "x"}},
       "The household's name can be at most 100 characters."},
      {"grocery name", "POST", "/groceries", "name", bounds::kGroceryName, grocery,
       "The item's name can be at most 200 characters."},
      {"grocery quantity", "POST", "/groceries", "quantity", bounds::kGroceryQuantity, grocery,
       "The quantity can be at most 100 characters."},
      {"event title", "POST", "/events", "title", bounds::kEventTitle, event,
       "The event's title can be at most 200 characters."},
      {"event notes", "POST", "/events", "notes", bounds::kEventNotes, event,
       "The notes can be at most 500 characters."},
      {"category", "POST", "/transactions", "category", bounds::kTransactionCategory, transaction,
       "The category can be at most 50 characters."},
      {"merchant", "POST", "/transactions", "merchant", bounds::kTransactionMerchant, transaction,
       "The merchant can be at most 80 characters."},
      {"transaction note", "POST", "/transactions", "note", bounds::kTransactionNote, transaction,
       "The note can be at most 150 characters."},
      {"place name", "POST", "/places", "name", bounds::kPlaceName, place,
       "The place's name can be at most 200 characters."},
      {"place address", "POST", "/places", "address", bounds::kPlaceAddress, place,
       "The address can be at most 500 characters."},
  };
  for (const TextCase& textCase : cases) {
    SCOPED_TRACE(textCase.name);
    Json body = textCase.body;
    body[textCase.field] = wide(textCase.limit);
    EXPECT_LT(call(textCase.method, textCase.path, body).status, 300);
    body[textCase.field] = wide(textCase.limit + 1);
    Answer refused = call(textCase.method, textCase.path, body);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.error(), textCase.refusal);
  }
  Answer longName =
      server.api().call("POST", "/auth/signup", "",
                        Json{{"name", wide(101)}, {"email", "kim@example.com"}, {"password", "correct horse"}});
  EXPECT_EQ(longName.status, 422);
  EXPECT_EQ(longName.error(), "The name can be at most 100 characters.");
}

// Rows of each kind are bounded like places: the last one fits, the next is refused with what to
// do, and another household is not affected. The rows are made straight in the store.
TEST_F(ServerBoundsTest, AHouseholdKeepsABoundedNumberOfRowsOfEachKind) {
  struct RowCase {
    const char* name;
    std::int64_t limit;
    void (*add)(HouseholdStore&, std::int64_t household);
    const char* path;
    Json body;
    const char* refusal;
  };
  const RowCase cases[] = {
      {"groceries", bounds::kGroceries,
       [](HouseholdStore& store, std::int64_t household) { store.addGrocery(household, "Milk", "1", false); },
       "/groceries", Json{{"name", "Bread"}, {"quantity", ""}},
       "A household can keep at most 1000 items on its list. Remove one you no longer need to add another."},
      {"events", bounds::kEvents,
       [](HouseholdStore& store, std::int64_t household) {
         store.addEvent(household, {0, "Dentist", "2024-03-05", "", ""});
       },
       "/events", Json{{"title", "Dentist"}, {"date", "2024-03-05"}, {"time", ""}, {"notes", ""}},
       "A household can keep at most 5000 events. Delete one you no longer need to add another."},
      {"transactions", bounds::kTransactions,
       [](HouseholdStore& store, std::int64_t household) {
         store.addTransaction(household, {0, 1, "expense", "Food", std::nullopt, "2024-03-05", std::nullopt});
       },
       "/transactions",
       Json{{"amountCents", 1}, {"type", "expense"}, {"category", "Food"}, {"occurredOn", "2024-03-05"}},
       "A household can keep at most 20000 transactions."},
  };
  std::string other = server.api().signUp("kim@example.com").at("accessToken");
  const std::int64_t home = household();
  for (const RowCase& rowCase : cases) {
    SCOPED_TRACE(rowCase.name);
    server.routes().change([&](HouseholdStore& store) {
      for (std::int64_t i = 0; i < rowCase.limit - 1; ++i) rowCase.add(store, home);
    });
    EXPECT_EQ(call("POST", rowCase.path, rowCase.body).status, 201);
    Answer refused = call("POST", rowCase.path, rowCase.body);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.error(), rowCase.refusal);
    EXPECT_EQ(server.api().call("POST", rowCase.path, other, rowCase.body).status, 201);
  }
}

// However fast one account writes, its household holds no more than every bound allows together:
// a household filled to each bound with the longest texts, four bytes a character, stays below
// 64 MiB on disk.
TEST_F(ServerBoundsTest, AHouseholdFilledToEveryBoundStaysBelow64MiB) {
  const std::int64_t home = household();
  server.routes().change([&](HouseholdStore& store) {
    for (std::int64_t i = 0; i < bounds::kGroceries; ++i)
      store.addGrocery(home, wide(bounds::kGroceryName), wide(bounds::kGroceryQuantity), false);
    for (std::int64_t i = 0; i < bounds::kEvents; ++i)
      store.addEvent(home, {0, wide(bounds::kEventTitle), "2024-03-05", "09:30", wide(bounds::kEventNotes)});
    for (std::int64_t i = 0; i < bounds::kTransactions; ++i) {
      store.addTransaction(home, {0, 1, "expense", wide(bounds::kTransactionCategory),
                                  wide(bounds::kTransactionMerchant), "2024-03-05", wide(bounds::kTransactionNote)});
    }
    for (std::int64_t i = 0; i < bounds::kPlaces; ++i)
      store.addPlace(home, {0, wide(bounds::kPlaceName), wide(bounds::kPlaceAddress), 38.7, -9.1, 100});
    store.renameHousehold(home, wide(bounds::kHouseholdName));
  });
  server::Database db(server.dataFile().string());
  auto& pages = db.statement("SELECT page_count * page_size FROM pragma_page_count, pragma_page_size").with();
  ASSERT_TRUE(pages.next());
  EXPECT_LT(pages.integer(0), 64 << 20);
  pages.done();
}

// Totals are summed in 64 bits and travel in 32: a transaction that would take a month's total
// past what the app reads is refused, so every total shown is the true one.
TEST_F(ServerBoundsTest, AmountsAndMonthTotalsStayWithinWhatTheAppReads) {
  auto add = [&](std::int64_t cents, const char* type) {
    return call("POST", "/transactions",
                Json{{"amountCents", cents}, {"type", type}, {"category", "Rent"}, {"occurredOn", "2024-03-05"}});
  };
  const std::int64_t most = 2'147'483'647;
  EXPECT_EQ(add(0, "expense").error(), "Enter an amount greater than zero.");
  EXPECT_EQ(add(most + 1, "expense").error(), "Enter an amount of at most $21,474,836.47.");
  EXPECT_EQ(add(most - 10, "expense").status, 201);
  Answer refused = add(most, "expense");
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.error(),
            "This would take the month's spending past $21,474,836.47, more than the budget can show.");
  EXPECT_EQ(add(10, "expense").status, 201);
  EXPECT_EQ(add(most, "income").status, 201);
  Json summary = server.api().call("GET", "/budget/summary?month=2024-03", token).json();
  EXPECT_EQ(summary.at("spentCents"), most);
  EXPECT_EQ(summary.at("incomeCents"), most);
  EXPECT_EQ(summary.at("netCents"), 0);
  EXPECT_EQ(summary.at("byCategory").at(0).at("spentCents"), most);
}

struct AddressCase {
  const char* name;
  std::string email;
};

// An address is one account however it is written: control and invisible characters are refused,
// and letters that read alike (full-width forms, other scripts' case) find the same account.
TEST_F(ServerBoundsTest, AddressesThatReadAlikeAreOneAccount) {
  const AddressCase invisible[] = {
      {"NUL", std::string("robin\0@example.com", 18)},
      {"zero-width space", "robin\xE2\x80\x8B@example.com"},
      {"no-break space", "robin\xC2\xA0@example.com"},
      {"soft hyphen",
       "ro\xC2\xAD"
       "bin@example.com"},
      {"right-to-left mark", "robin@example.com\xE2\x80\x8F"},
      {"bell", "robin\x07@example.com"},
      {"byte order mark", "\xEF\xBB\xBFrobin@example.com"},
  };
  for (const AddressCase& address : invisible) {
    SCOPED_TRACE(address.name);
    EXPECT_EQ(server.api()
                  .call("POST", "/auth/signup", "",
                        Json{{"name", "Mallory"}, {"email", address.email}, {"password", "correct horse"}})
                  .status,
              422);
  }
  const AddressCase alike[] = {
      {"full-width letters", "\xEF\xBD\x92\xEF\xBD\x8F\xEF\xBD\x82\xEF\xBD\x89\xEF\xBD\x8E@example.com"},
      {"capitals", "ROBIN@EXAMPLE.COM"},
      {"full-width capitals", "\xEF\xBC\xB2obin@example.com"},
  };
  for (const AddressCase& address : alike) {
    SCOPED_TRACE(address.name);
    EXPECT_EQ(server.api()
                  .call("POST", "/auth/signup", "",
                        Json{{"name", "Mallory"}, {"email", address.email}, {"password", "correct horse"}})
                  .status,
              409);
    EXPECT_EQ(server.api()
                  .call("POST", "/auth/login", "", Json{{"email", address.email}, {"password", "correct horse"}})
                  .json()
                  .at("user")
                  .at("email"),
              "robin@example.com");
  }
}

// An account made before addresses were normalised was stored under its address with ASCII
// letters lowered: it still signs in as typed.
TEST_F(ServerBoundsTest, AnAccountStoredBeforeNormalisationStillSignsIn) {
  const std::string typed = "Stra\xC3\x9F\xC3\x89@example.com";  // "StraßÉ"
  server.routes().change([&](HouseholdStore& store) {
    store.createUser(typed, store.userByEmail("robin@example.com")->passwordHash, "Old");
  });
  server::Database db(server.dataFile().string());
  db.statement("UPDATE users SET email_key = ?1 WHERE email = ?2").with(server::lowercase(typed), typed).done();
  Answer login = server.api().call("POST", "/auth/login", "", Json{{"email", typed}, {"password", "correct horse"}});
  EXPECT_EQ(login.status, 200);
  EXPECT_EQ(login.json().at("user").at("email"), typed);
}

}  // namespace
}  // namespace pelmora::testing
