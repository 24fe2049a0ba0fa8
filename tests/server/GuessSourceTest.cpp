#include "server/api/GuessSource.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace pelmora::testing {
namespace {

struct SourceCase {
  const char* name;
  const char* address;
  const char* source;
};
void PrintTo(const SourceCase& source, std::ostream* out) { *out << source.name; }

class GuessSourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(GuessSourceTest, AddressesCountUnderTheirSource) {
  EXPECT_EQ(server::guessSource(GetParam().address), GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, GuessSourceTest,
    ::testing::Values(SourceCase{"loopback", "127.0.0.1", "127.0.0.0/8"},
                      SourceCase{"another loopback address", "127.45.6.7", "127.0.0.0/8"},
                      SourceCase{"loopback mapped into IPv6", "::ffff:127.0.0.9", "127.0.0.0/8"},
                      SourceCase{"another IPv4 address", "192.168.1.20", "192.168.1.20"},
                      SourceCase{"IPv6 loopback", "::1", "0000:0000:0000:0000::/64"},
                      SourceCase{"an IPv6 address", "2001:db8:1:2:aaaa::1", "2001:0db8:0001:0002::/64"},
                      SourceCase{"the same /64", "2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:0db8:0001:0002::/64"},
                      SourceCase{"no address", "", ""}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace pelmora::testing
