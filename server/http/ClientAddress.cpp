#include "server/http/ClientAddress.h"

#include <boost/asio/ip/address.hpp>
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

// A node as "for=" gives it: maybe quoted, an IPv6 address in brackets, maybe with a port.
std::string nodeAddress(std::string_view node) {
  if (node.size() >= 2 && node.front() == '"' && node.back() == '"') node = node.substr(1, node.size() - 2);
  if (!node.empty() && node.front() == '[') {
    auto close = node.find(']');
    if (close == std::string_view::npos) return {};
    return canonicalAddress(node.substr(1, close - 1));
  }
  // One colon is an IPv4 address with its port; more are a bare IPv6 address.
  auto colon = node.find(':');
  if (colon != std::string_view::npos && node.find(':', colon + 1) == std::string_view::npos)
    node = node.substr(0, colon);
  return canonicalAddress(node);
}

std::string forElement(std::string_view element) {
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

std::string canonicalAddress(std::string_view text) {
  boost::system::error_code error;
  auto address = boost::asio::ip::make_address(std::string(text), error);
  if (error) return {};
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6()).to_string();
  return address.to_string();
}

std::string clientAddress(const std::string& peer, std::string_view trustedProxy, std::string_view forwarded,
                          std::string_view forwardedFor) {
  if (trustedProxy.empty() || canonicalAddress(peer) != canonicalAddress(trustedProxy)) return peer;
  std::string client = forwarded.empty() ? nodeAddress(lastElement(forwardedFor)) : forElement(lastElement(forwarded));
  return client.empty() ? peer : client;
}

}  // namespace pelmora::server
