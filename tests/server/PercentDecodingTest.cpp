#include "server/api/PercentDecoding.h"
#include "server/http/RequestFraming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// Paths and queries read "%" escapes by one rule: two hexadecimal digits are the byte they spell,
// and anything else stays as sent. Only "+" differs: a blank in a query, itself in a path.
TEST(PercentDecodingTest, PathsAndQueriesReadEveryEscapeAlike) {
  struct Case {
    const char* sent;
    std::string decoded;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a%2Fb", "a/b"},
      {"%41%62", "Ab"},
      {"%4", "%4"},
      {"%", "%"},
      {"%zz%41", "%zzA"},
      {"%%41", "%A"},
      {"x%4g", "x%4g"},
      {"%00", std::string(1, '\0')},
      {"%e2%82%AC", "\xe2\x82\xac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    auto segments = server::pathSegments(std::string("/groceries/") + c.sent);
    ASSERT_TRUE(segments);
    EXPECT_EQ(*segments, (std::vector<std::string>{"groceries", c.decoded}));
    EXPECT_EQ(server::decodeQuery(std::string("id=") + c.sent).at("id"), c.decoded);
  }
  EXPECT_EQ(server::percentDecode("a+b%2B"), "a+b+");
  EXPECT_EQ(server::decodeQuery("name=a+b%2B").at("name"), "a b+");
  EXPECT_FALSE(server::pathSegments("groceries"));
}

}  // namespace
}  // namespace pelmora::testing
