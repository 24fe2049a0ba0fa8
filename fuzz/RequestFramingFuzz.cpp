// A request's head as the service reads it: the parser with the service's header bound, then the
// framing check and the query decoding on whatever head it accepts.
#include "server/http/RequestFraming.h"

#include <boost/beast/core/error.hpp>
#include <boost/beast/http.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace http = boost::beast::http;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  http::request_parser<http::string_body> parser;
  parser.header_limit(16 * 1024);
  parser.body_limit(1 << 20);
  boost::beast::error_code error;
  parser.eager(false);
  parser.put(boost::asio::buffer(bytes.data(), bytes.size()), error);
  if (error || !parser.is_header_done()) return 0;

  int status = pelmora::server::framingRefusal(parser.get());
  if (status != 0 && status != 400 && status != 501) std::abort();

  std::string_view target(parser.get().target().data(), parser.get().target().size());
  auto queryStart = target.find('?');
  if (queryStart == std::string_view::npos) return 0;
  std::string_view query = target.substr(queryStart + 1);
  for (const auto& [key, value] : pelmora::server::decodeQuery(query)) {
    // Decoding never lengthens the text: each escape is three bytes for one.
    if (key.size() + value.size() > query.size()) std::abort();
  }
  return 0;
}
