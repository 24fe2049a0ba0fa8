// A request's head as the service reads it: the parser with the service's header bound, then the
// framing check and the query decoding on whatever head it accepts. The one percent decoder that
// paths and queries share is also run on the raw bytes, where the parser cannot narrow them.
#include "server/api/PercentDecoding.h"
#include "server/http/RequestFraming.h"

#include <boost/beast/core/error.hpp>
#include <boost/beast/http.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace http = boost::beast::http;

namespace {

std::string escapedWhole(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string escaped;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    escaped += {'%', kDigits[byte >> 4], kDigits[byte & 15]};
  }
  return escaped;
}

// Decoding never lengthens a text; every byte escaped decodes back to itself; a "+" is the only
// byte the two readings take apart.
void checkDecoder(std::string_view text) {
  using pelmora::server::PlusSign;
  std::string asPath = pelmora::server::percentDecode(text, PlusSign::Kept);
  std::string asQuery = pelmora::server::percentDecode(text, PlusSign::Blank);
  if (asPath.size() > text.size() || asQuery.size() != asPath.size()) std::abort();
  for (std::size_t i = 0; i < asPath.size(); ++i) {
    if (asPath[i] != asQuery[i] && !(asPath[i] == '+' && asQuery[i] == ' ')) std::abort();
  }
  if (pelmora::server::percentDecode(escapedWhole(asPath)) != asPath) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkDecoder(bytes);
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
  if (auto segments = pelmora::server::pathSegments(target.substr(0, queryStart))) {
    std::size_t decoded = 0;
    for (const std::string& segment : *segments) decoded += segment.size() + 1;
    if (decoded > target.size()) std::abort();
  }
  if (queryStart == std::string_view::npos) return 0;
  std::string_view query = target.substr(queryStart + 1);
  for (const auto& [key, value] : pelmora::server::decodeQuery(query)) {
    // Decoding never lengthens the text: each escape is three bytes for one.
    if (key.size() + value.size() > query.size()) std::abort();
  }
  return 0;
}
