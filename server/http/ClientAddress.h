#pragma once

#include <string>
#include <string_view>

namespace pelmora::server {

// The address a request's client has, as text. A proxy in front of the service is every client's
// peer, so behind one each client would count as the proxy: when the peer is `trustedProxy`, the
// address it says it forwarded for is taken, from the last element of `forwarded` ("for=") or
// else the last of `forwardedFor` (X-Forwarded-For): the one that proxy wrote itself, as what a
// client sends may come before it. A header from any other peer, or one that holds no address
// ("unknown", an obfuscated name), is not taken: the peer's own address stands.
std::string clientAddress(const std::string& peer, std::string_view trustedProxy, std::string_view forwarded,
                          std::string_view forwardedFor);

// `text` as an IP address in its usual form, IPv4 in IPv6 as IPv4; empty when it is none.
std::string canonicalAddress(std::string_view text);

}  // namespace pelmora::server
