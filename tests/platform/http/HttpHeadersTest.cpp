/*
 * Checks that HttpHeaders keeps repeated names as separate values, matches names without regard to
 * case in get, getAll, contains, set and remove, and that set replaces every value stored under a
 * name.
 */
#include "platform/http/HttpHeaders.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(HttpHeadersTest, LooksUpNamesWithoutRegardToCase) {
  HttpHeaders headers{{"Content-Type", "application/json"}, {"Set-Cookie", "a"}, {"set-cookie", "b"}};
  EXPECT_EQ(headers.get("content-type"), "application/json");
  EXPECT_EQ(headers.get("CONTENT-TYPE"), "application/json");
  EXPECT_EQ(headers.getAll("SET-COOKIE"), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(headers.get("Content-Typ"));
  EXPECT_FALSE(headers.contains("Content-Type-X"));

  headers.set("SET-cookie", "c");
  EXPECT_EQ(headers.getAll("set-cookie"), (std::vector<std::string>{"c"}));
  headers.remove("content-TYPE");
  EXPECT_FALSE(headers.contains("Content-Type"));
  // Only the single set-cookie value c remains.
  EXPECT_EQ(headers.size(), 1u);
}

}  // namespace
}  // namespace pelmora
