#include "server/http/ClientAddress.h"

#include <gtest/gtest.h>

#include <optional>

namespace pelmora::testing {
namespace {

using server::NetAddress;
using server::ProxyHeader;
using server::TrustedProxy;

// Only the trusted proxy's word is taken, from the one header the deployment names, and of it only
// the element that proxy wrote (the last): what a client puts before it, a header the proxy does
// not write, or an element that names no address changes nothing.
TEST(ClientAddressTest, TakesTheClientOnlyFromTheTrustedProxysOneHeader) {
  struct Case {
    const char* name;
    const char* peer;
    std::optional<ProxyHeader> header;  // none: no proxy trusted
    const char* value;                  // of that header, every line joined
    const char* client;
  };
  const Case cases[] = {
      {"no proxy trusted", "10.0.0.9", std::nullopt, "203.0.113.7", "10.0.0.9"},
      {"another peer", "10.0.0.8", ProxyHeader::XForwardedFor, "203.0.113.7", "10.0.0.8"},
      {"X-Forwarded-For, the element the proxy appended", "10.0.0.9", ProxyHeader::XForwardedFor,
       "1.2.3.4, 203.0.113.7", "203.0.113.7"},
      {"X-Forwarded-For, a client's Forwarded-style text before it", "10.0.0.9", ProxyHeader::XForwardedFor,
       "for=1.2.3.4,203.0.113.7", "203.0.113.7"},
      {"X-Forwarded-For, IPv6 in brackets with a port", "10.0.0.9", ProxyHeader::XForwardedFor, "[2001:db8::1]:4711",
       "2001:db8::1"},
      {"Forwarded, last element", "10.0.0.9", ProxyHeader::Forwarded, "for=1.2.3.4;proto=https, for=198.51.100.2",
       "198.51.100.2"},
      {"Forwarded, quoted IPv6 with a port", "10.0.0.9", ProxyHeader::Forwarded,
       "proto=https;FOR=\"[2001:db8::1]:4711\"", "2001:db8::1"},
      {"Forwarded, IPv4 with a port", "10.0.0.9", ProxyHeader::Forwarded, "for=\"198.51.100.2:80\"", "198.51.100.2"},
      {"Forwarded, an obfuscated node", "10.0.0.9", ProxyHeader::Forwarded, "for=_hidden", "10.0.0.9"},
      {"Forwarded, no for=", "10.0.0.9", ProxyHeader::Forwarded, "proto=https", "10.0.0.9"},
      {"unknown", "10.0.0.9", ProxyHeader::XForwardedFor, "unknown", "10.0.0.9"},
      {"no header", "10.0.0.9", ProxyHeader::XForwardedFor, "", "10.0.0.9"},
      {"the proxy's address mapped into IPv6", "::ffff:10.0.0.9", ProxyHeader::XForwardedFor, "203.0.113.7",
       "203.0.113.7"},
      {"a mapped client is its IPv4 address", "10.0.0.9", ProxyHeader::XForwardedFor, "::ffff:203.0.113.7",
       "203.0.113.7"},
  };
  for (const Case& c : cases) {
    std::optional<TrustedProxy> proxy;
    if (c.header) proxy = TrustedProxy{NetAddress::fromText("10.0.0.9"), *c.header};
    EXPECT_EQ(server::clientAddress(NetAddress::fromText(c.peer), proxy, c.value), NetAddress::fromText(c.client))
        << c.name;
  }
}

TEST(ClientAddressTest, TheHeaderIsNamedInAnyCaseAndNoOtherIsTaken) {
  EXPECT_EQ(server::proxyHeaderNamed("x-forwarded-for"), ProxyHeader::XForwardedFor);
  EXPECT_EQ(server::proxyHeaderNamed("FORWARDED"), ProxyHeader::Forwarded);
  EXPECT_EQ(server::proxyHeaderNamed("X-Real-IP"), std::nullopt);
}

}  // namespace
}  // namespace pelmora::testing
