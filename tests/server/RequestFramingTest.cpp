/*
 * Tests two request-reading helpers table by table: decodeQuery, which turns a query string into a
 * map, and framingRefusal, which gives the status code for a request head's framing, 0 when it
 * passes. Each row names itself through SCOPED_TRACE, so a failure shows which case broke.
 */
#include "server/http/RequestFraming.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {
namespace {

namespace http = boost::beast::http;

// '+' becomes a space, a repeated key keeps its first value, a key without '=' maps to "", empty
// pairs between '&' are dropped, and a '%' without two hex digits stays as written while a valid
// escape like %41 still decodes.
TEST(RequestFramingTest, AQueryIsDecodedFormStyleAndTheFirstValueWins) {
  const std::pair<const char*, std::map<std::string, std::string>> cases[] = {
      {"month=2024-05&limit=20", {{"month", "2024-05"}, {"limit", "20"}}},
      {"name=Oat+milk%21", {{"name", "Oat milk!"}}},
      {"a=1&a=2", {{"a", "1"}}},
      {"flag&&=x&", {{"flag", ""}, {"", "x"}}},
      {"broken=%4&rest=%zz%41", {{"broken", "%4"}, {"rest", "%zzA"}}},
      {"nul=%00", {{"nul", std::string(1, '\0')}}},
  };
  for (const auto& [query, expected] : cases) {
    SCOPED_TRACE(query);
    EXPECT_EQ(server::decodeQuery(query), expected);
  }
}

// One head to judge: its version as Beast numbers it (11 for HTTP/1.1, 10 for HTTP/1.0), the
// fields in order, and the expected status, 0 for passing.
struct Head {
  const char* name;
  unsigned version;
  std::vector<std::pair<http::field, const char*>> fields;
  int status;
};

TEST(RequestFramingTest, OnlyAFramingWhoseLengthIsCertainPasses) {
  using F = http::field;
  const Head cases[] = {
      {"a plain request", 11, {{F::host, "a"}}, 0},
      {"chunked", 11, {{F::host, "a"}, {F::transfer_encoding, "chunked"}}, 0},
      {"chunked with a parameter and odd case", 11, {{F::host, "a"}, {F::transfer_encoding, " Chunked ;x=1"}}, 0},
      {"HTTP/1.0 without a Host", 10, {}, 0},
      {"HTTP/1.1 without a Host", 11, {}, 400},
      {"two Hosts", 11, {{F::host, "a"}, {F::host, "b"}}, 400},
      {"a coding on HTTP/1.0", 10, {{F::transfer_encoding, "chunked"}}, 400},
      {"chunked beside a length",
       11,
       {{F::host, "a"}, {F::transfer_encoding, "chunked"}, {F::content_length, "3"}},
       400},
      {"chunked, then identity", 11, {{F::host, "a"}, {F::transfer_encoding, "chunked, identity"}}, 400},
      {"chunked twice",
       11,
       {{F::host, "a"}, {F::transfer_encoding, "chunked"}, {F::transfer_encoding, "chunked"}},
       400},
      {"an empty coding list", 11, {{F::host, "a"}, {F::transfer_encoding, " , "}}, 400},
      {"gzip, then chunked", 11, {{F::host, "a"}, {F::transfer_encoding, "gzip, chunked"}}, 501},
      {"an unknown coding", 11, {{F::host, "a"}, {F::transfer_encoding, "xchunked"}}, 501},
  };
  for (const Head& c : cases) {
    SCOPED_TRACE(c.name);
    server::RequestHead head;
    head.version(c.version);
    // insert, not set, so a field given twice, like two Hosts, stays as two.
    for (const auto& [field, value] : c.fields) head.insert(field, value);
    EXPECT_EQ(server::framingRefusal(head), c.status);
  }
}

}  // namespace
}  // namespace pelmora::testing
