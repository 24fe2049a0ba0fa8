#include "server/api/NetworkKey.h"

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

class NetworkKeyTest : public ::testing::TestWithParam<SourceCase> {};

// One machine is one source however it connects: the address is read once into one binary form,
// IPv4 over IPv6 as IPv4, and the machine itself is one source over either.
TEST_P(NetworkKeyTest, AddressesCountUnderTheirSource) {
  auto address = server::NetAddress::fromText(GetParam().address);
  EXPECT_EQ(server::NetworkKey::of(address).text(), GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, NetworkKeyTest,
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
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// A home's /64s are counted in its /56 and its /48; an IPv4 address, the machine itself and no
// address are their own networks.
TEST(NetworkKeySlashTest, SourcesAreCountedInTheirNetworks) {
  struct Case {
    const char* address;
    const char* network56;
    const char* network48;
  };
  const Case cases[] = {
      {"2001:db8:1:2ff:aaaa::1", "2001:db8:1:200::/56", "2001:db8:1::/48"},
      {"2001:db8:1:2ff::1", "2001:db8:1:200::/56", "2001:db8:1::/48"},
      {"192.168.1.20", "192.168.1.20", "192.168.1.20"},
      {"::1", "loopback", "loopback"},
      {"", "none", "none"},
  };
  for (const Case& c : cases) {
    auto source = server::NetworkKey::of(server::NetAddress::fromText(c.address));
    EXPECT_EQ(source.network(0).text(), c.network56) << c.address;
    EXPECT_EQ(source.network(1).text(), c.network48) << c.address;
    EXPECT_EQ(source.slash56(), source.network(0));
    EXPECT_EQ(source.network(0).network(1), source.network(1)) << "a /56 lies in its /48";
  }
}

}  // namespace
}  // namespace pelmora::testing
