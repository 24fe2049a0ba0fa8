#pragma once

#include "server/api/NetAddress.h"

#include <optional>
#include <string_view>

namespace pelmora::server {

// The one header a proxy in front of the service names each client in.
enum class ProxyHeader { XForwardedFor, Forwarded };

// The proxy a deployment trusts: its own address as the service sees it, and the header it writes.
struct TrustedProxy {
  NetAddress address;
  ProxyHeader header = ProxyHeader::XForwardedFor;
};

// "X-Forwarded-For" or "Forwarded", in any case; nothing for another name.
std::optional<ProxyHeader> proxyHeaderNamed(std::string_view name);
std::string_view nameOf(ProxyHeader header);

// The address a request's client has. A proxy in front of the service is every client's peer, so
// behind one each client would count as the proxy: when the peer is the trusted proxy, the client
// is what the last element of its header says (`value`, every line of that header joined with
// commas; for Forwarded its "for="). A proxy appends the peer it got the request from, so the last
// element is the one it wrote; what a client sent itself comes before it, and another header is
// never read. From any other peer, or when the last element holds no address ("unknown", an
// obfuscated name), the peer's own address stands.
NetAddress clientAddress(const NetAddress& peer, const std::optional<TrustedProxy>& proxy, std::string_view value);

}  // namespace pelmora::server
