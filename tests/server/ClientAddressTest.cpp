#include "server/http/ClientAddress.h"

#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

// Only the trusted proxy's word is taken, and of it only the element that proxy wrote (the last):
// what a client puts before it, or a header that names no address, changes nothing.
TEST(ClientAddressTest, TakesTheClientOnlyFromTheTrustedProxy) {
  struct Case {
    const char* name;
    const char* peer;
    const char* proxy;
    const char* forwarded;
    const char* forwardedFor;
    const char* client;
  };
  const Case cases[] = {
      {"no proxy trusted", "10.0.0.9", "", "", "203.0.113.7", "10.0.0.9"},
      {"another peer", "10.0.0.8", "10.0.0.9", "for=203.0.113.7", "203.0.113.7", "10.0.0.8"},
      {"X-Forwarded-For, last element", "10.0.0.9", "10.0.0.9", "", "1.2.3.4, 203.0.113.7", "203.0.113.7"},
      {"Forwarded before X-Forwarded-For", "10.0.0.9", "10.0.0.9", "for=1.2.3.4;proto=https, for=198.51.100.2",
       "203.0.113.7", "198.51.100.2"},
      {"Forwarded, quoted IPv6 with a port", "10.0.0.9", "10.0.0.9", "proto=https;for=\"[2001:db8::1]:4711\"", "",
       "2001:db8::1"},
      {"Forwarded, IPv4 with a port", "10.0.0.9", "10.0.0.9", "for=\"198.51.100.2:80\"", "", "198.51.100.2"},
      {"an obfuscated node", "10.0.0.9", "10.0.0.9", "for=_hidden", "", "10.0.0.9"},
      {"unknown", "10.0.0.9", "10.0.0.9", "", "unknown", "10.0.0.9"},
      {"no header", "10.0.0.9", "10.0.0.9", "", "", "10.0.0.9"},
      {"the proxy as mapped IPv4", "::ffff:10.0.0.9", "10.0.0.9", "", "203.0.113.7", "203.0.113.7"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(server::clientAddress(c.peer, c.proxy, c.forwarded, c.forwardedFor), c.client) << c.name;
}

}  // namespace
}  // namespace pelmora::testing
