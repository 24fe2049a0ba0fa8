#include "server/api/RecordJson.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// Every byte below 0x20, with the characters around it that need an escape or none.
std::string everyControlCharacter() {
  std::string text = "\"\\/\x7F";
  for (char byte = 0; byte < 0x20; ++byte) text += byte;
  return text;
}

template <class Record>
void expectWrittenAsTree(const std::vector<std::vector<Record>>& lists) {
  for (const auto& list : lists) {
    server::Json whole = server::Json::array();
    for (const auto& item : list) whole.push_back(server::toJson(item));
    EXPECT_EQ(*server::jsonListReply(list).text, whole.dump()) << list.size() << " items";
  }
}

// A list answer, written an item at a time straight onto its text, is the very text the whole
// list's tree gives, for every kind of record a list carries: items apart, texts escaped alike
// (quotes, backslashes, every control character, letters past ASCII), members a record may leave
// out, numbers with fractions and ids at their widest, and the empty list.
TEST(RecordJsonTest, AListIsWrittenAsItsWholeTreeWouldBe) {
  const std::int64_t widest = std::numeric_limits<std::int64_t>::max();
  expectWrittenAsTree<server::GroceryRecord>({
      {},
      {{1, "Milk", "1", false, 1}},
      {{1, "say \"cheese\"", "2 \\ 3", true, 7}, {2, "tab\there\nnewline\x01", "", false, 2}},
      {{3, "Crème brûlée 🍮", "½ kg", false, 1}, {4, std::string(300, 'x'), "9", true, 12}},
      {{widest, everyControlCharacter(), "", true, widest}},
  });
  expectWrittenAsTree<server::EventRecord>({
      {{1, "Dentist", "2024-03-05", "09:30", "", 1},
       {2, everyControlCharacter(), "2024-03-06", "", "Ünïcødé 🦷", 3}},
  });
  expectWrittenAsTree<server::TransactionRecord>({
      {{1, 1250, "expense", "Food", "Corner shop", "2024-03-05", "with \"friends\""},
       {2, -400, "income", "Gifts", std::nullopt, "2024-03-06", std::nullopt},
       {3, widest, "expense", "Rent", std::nullopt, "2024-03-07", "a\tb"},
       {4, std::numeric_limits<std::int64_t>::min(), "expense", "Odd", "Café", "2024-03-08", std::nullopt}},
  });
  expectWrittenAsTree<server::PlaceRecord>({
      {{1, "Home", std::nullopt, 38.7, -9.1, 150, 1},
       {2, "Work \"HQ\"", "Rua 1\n2º", 0.0, -0.0, 1, 4},
       {3, "Far", "", 1e-7, 179.99999999999997, 100000, 2},
       {4, "Exact", std::nullopt, 45.0, 123456789.125, 50, 1}},
  });
  expectWrittenAsTree<server::GeofenceRecord>({
      {{1, 2, "Ann \"A\"", 3, "Home\n", "enter", 1710000000000}, {widest, widest, "Bo", widest, "Ünï", "exit", 0}},
  });
  expectWrittenAsTree<server::PositionRecord>({
      {{38.7, -9.1, std::nullopt, 1710000000000}, {0.5, 1e-9, 3.25, 0}, {-90.0, 180.0, 0.0, 1710000000999}},
  });
}

}  // namespace
}  // namespace pelmora::testing
