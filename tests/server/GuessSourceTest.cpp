/*
 * Checks that GuessSource::of maps a parsed NetAddress to the text of the source it is counted
 * under, one parameterized case per address. Each SourceCase carries a readable case name, the
 * address as sent and the expected source text, and the suite's name generator turns that case
 * name into the test's name.
 */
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
// gtest prints a failing parameter through this, so a failure shows the case name rather than the
// struct's raw bytes.
void PrintTo(const SourceCase& source, std::ostream* out) { *out << source.name; }

class GuessSourceTest : public ::testing::TestWithParam<SourceCase> {};

// One machine is one source however it connects: the address is read once into one binary form,
// IPv4 over IPv6 as IPv4, and the machine itself is one source over either.
TEST_P(GuessSourceTest, AddressesCountUnderTheirSource) {
  // The empty text, "localhost" and the scoped "fe80::1%eth0" all expect "none", so the address is
  // parsed without rejecting input here.
  auto address = server::NetAddress::fromText(GetParam().address);
  EXPECT_EQ(server::GuessSource::of(address).text(), GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, GuessSourceTest,
    ::testing::Values(SourceCase{"loopback", "127.0.0.1", "loopback"},
                      SourceCase{"another loopback address", "127.45.6.7", "loopback"},
                      SourceCase{"loopback mapped into IPv6", "::ffff:127.0.0.9", "loopback"},
                      SourceCase{"IPv6 loopback", "::1", "loopback"},
                      SourceCase{"another IPv4 address", "192.168.1.20", "192.168.1.20"},
                      SourceCase{"that address mapped into IPv6", "::ffff:192.168.1.20", "192.168.1.20"},
                      SourceCase{"an IPv6 address", "2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64"},
                      SourceCase{"the same /64", "2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
                      SourceCase{"IPv6 with leading zeros", "2001:0db8:0001:0002::9", "2001:db8:1:2::/64"},
                      SourceCase{"no address", "", "none"}, SourceCase{"not an address", "localhost", "none"},
                      SourceCase{"a scoped address", "fe80::1%eth0", "none"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        // gtest test names take only letters, digits and underscores, so "IPv6 loopback" becomes
        // "IPv6_loopback"; the cast avoids passing a negative char to isalnum, which is undefined.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace pelmora::testing
