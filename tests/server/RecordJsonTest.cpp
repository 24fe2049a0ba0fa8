#include "server/api/RecordJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// A list answer, written an item at a time, is the very text the whole list's tree gives: items
// apart, texts escaped alike (quotes, backslashes, control characters, letters past ASCII), and
// the empty list.
TEST(RecordJsonTest, AListIsWrittenAsItsWholeTreeWouldBe) {
  const std::vector<std::vector<server::GroceryRecord>> lists = {
      {},
      {{1, "Milk", "1", false, 1}},
      {{1, "say \"cheese\"", "2 \\ 3", true, 7}, {2, "tab\there\nnewline\x01", "", false, 2}},
      {{3, "Crème brûlée 🍮", "½ kg", false, 1}, {4, std::string(300, 'x'), "9", true, 12}},
  };
  for (const auto& list : lists) {
    server::Json whole = server::Json::array();
    for (const auto& item : list) whole.push_back(server::toJson(item));
    EXPECT_EQ(*server::jsonListReply(list).text, whole.dump()) << list.size() << " items";
  }
}

}  // namespace
}  // namespace pelmora::testing
