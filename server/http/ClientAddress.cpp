/*
 * Works out a request's client address. clientAddress keeps the peer unless the peer is the
 * trusted proxy; then it reads the last comma-separated element of that proxy's header, taking the
 * "for=" parameter for Forwarded and the whole element for X-Forwarded-For. Quotes, brackets and
 * ports are stripped before parsing.
 */
#include "server/http/ClientAddress.h"

#include <boost/beast/core/string.hpp>

namespace pelmora::server {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string_view lastElement(std::string_view list) {
  auto comma = list.rfind(',');
  return trimmed(comma == std::string_view::npos ? list : list.substr(comma + 1));
}

// A node as "for=" or X-Forwarded-For gives it: maybe quoted, an IPv6 address in brackets, maybe
// with a port.
NetAddress nodeAddress(std::string_view node) {
  if (node.size() >= 2 && node.front() == '"' && node.back() == '"') node = node.substr(1, node.size() - 2);
  if (!node.empty() && node.front() == '[') {
    auto close = node.find(']');
    if (close == std::string_view::npos) return {};
    // "[::1]:8080" gives "::1", so anything after the bracket is ignored.
    return NetAddress::fromText(node.substr(1, close - 1));
  }
  // One colon is an IPv4 address with its port; more are a bare IPv6 address.
  auto colon = node.find(':');
  if (colon != std::string_view::npos && node.find(':', colon + 1) == std::string_view::npos)
    node = node.substr(0, colon);
  return NetAddress::fromText(node);
}

NetAddress forElement(std::string_view element) {
  while (!element.empty()) {
    auto semicolon = element.find(';');
    std::string_view pair = trimmed(element.substr(0, semicolon));
    // A parameter's name is the same in any case.
    if (pair.size() > 4 && boost::beast::iequals(boost::beast::string_view(pair.data(), 4), "for="))
      return nodeAddress(trimmed(pair.substr(4)));
    if (semicolon == std::string_view::npos) break;
    element.remove_prefix(semicolon + 1);
  }
  return {};
}

}  // namespace

std::optional<ProxyHeader> proxyHeaderNamed(std::string_view name) {
  for (ProxyHeader header : {ProxyHeader::XForwardedFor, ProxyHeader::Forwarded}) {
    std::string_view known = nameOf(header);
    if (boost::beast::iequals(boost::beast::string_view(name.data(), name.size()),
                              boost::beast::string_view(known.data(), known.size())))
      return header;
  }
  return std::nullopt;
}

std::string_view nameOf(ProxyHeader header) {
  return header == ProxyHeader::Forwarded ? "Forwarded" : "X-Forwarded-For";
}

NetAddress clientAddress(const NetAddress& peer, const std::optional<TrustedProxy>& proxy, std::string_view value) {
  // A proxy configured with an empty address never matches, so the peer stands.
  if (!proxy || proxy->address.empty() || peer != proxy->address) return peer;
  std::string_view last = lastElement(value);
  NetAddress client = proxy->header == ProxyHeader::Forwarded ? forElement(last) : nodeAddress(last);
  return client.empty() ? peer : client;
}

}  // namespace pelmora::server
