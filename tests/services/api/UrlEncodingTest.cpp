/*
 * Checks that encodePathSegment and encodeQueryValue leave unreserved text alone and
 * percent-encode every byte that could alter the path or the query, including each byte of UTF-8
 * and embedded NUL.
 */
#include "services/api/UrlEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmora {
namespace {

TEST(UrlEncodingTest, PlainIdsAndValuesPassUnchanged) {
  for (std::string text : {"evt-1", "completed", "2024-03", "25", "a.b_c~D", ""}) {
    EXPECT_EQ(encodePathSegment(text), text);
    EXPECT_EQ(encodeQueryValue(text), text);
  }
}

TEST(UrlEncodingTest, NothingCanChangeThePathOrTheQuery) {
  EXPECT_EQ(encodePathSegment("a/../b?x=1#y%z"), "a%2F..%2Fb%3Fx%3D1%23y%25z");
  // A whole segment of "." or ".." is encoded as a dot segment, while "..." and a query value of
  // ".." stay as they are.
  EXPECT_EQ(encodePathSegment(".."), "%2E%2E");
  EXPECT_EQ(encodePathSegment("."), "%2E");
  EXPECT_EQ(encodePathSegment("..."), "...");
  EXPECT_EQ(encodeQueryValue("2024-03&limit=1 +"), "2024-03%26limit%3D1%20%2B");
  EXPECT_EQ(encodeQueryValue(".."), "..");
}

TEST(UrlEncodingTest, EncodesEveryByteOfUtf8) {
  EXPECT_EQ(encodePathSegment("caf\xC3\xA9"), "caf%C3%A9");
  EXPECT_EQ(encodeQueryValue(std::string("a\0b", 3)), "a%00b");
}

}  // namespace
}  // namespace pelmora
