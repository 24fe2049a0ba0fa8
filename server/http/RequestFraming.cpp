/*
 * Decodes a request's query text and judges whether its head frames a body one way only: one Host,
 * required on HTTP/1.1, and Transfer-Encoding only as a single final chunked.
 */
#include "server/http/RequestFraming.h"

#include "server/api/PercentDecoding.h"
#include "server/api/WireText.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pelmora::server {

namespace http = boost::beast::http;

std::map<std::string, std::string> decodeQuery(std::string_view query) {
  std::map<std::string, std::string> values;
  while (!query.empty()) {
    std::string_view pair = query.substr(0, query.find('&'));
    // Drops the pair and its '&', or stops at the end; "a=1&&b" gives a, an empty pair skipped,
    // then b with an empty value.
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    if (pair.empty()) continue;
    auto equals = pair.find('=');
    std::string key = percentDecode(pair.substr(0, equals), PlusSign::Blank);
    std::string value = equals == std::string_view::npos ? "" : percentDecode(pair.substr(equals + 1), PlusSign::Blank);
    values.emplace(std::move(key), std::move(value));
  }
  return values;
}

int framingRefusal(const RequestHead& head) {
  if (head.count(http::field::host) > 1 || (head.version() >= 11 && head.count(http::field::host) == 0)) return 400;
  auto [first, last] = head.equal_range(http::field::transfer_encoding);
  if (first == last) return 0;
  // Transfer-Encoding on HTTP/1.0 is refused outright.
  if (head.version() < 11 || head.count(http::field::content_length) > 0) return 400;
  std::vector<std::string> codings;
  for (auto field = first; field != last; ++field) {
    std::string_view list(field->value().data(), field->value().size());
    while (!list.empty()) {
      std::string_view item = list.substr(0, list.find(','));
      list.remove_prefix(std::min(list.size(), item.size() + 1));
      // Parameters after ';' are cut and case ignored: " Gzip ;q=1" becomes "gzip".
      std::string coding = lowercase(trim(item.substr(0, item.find(';'))));
      if (!coding.empty()) codings.push_back(std::move(coding));
    }
  }
  bool chunkedLast = !codings.empty() && codings.back() == "chunked";
  bool chunkedOnce = std::count(codings.begin(), codings.end(), "chunked") == 1;
  // Chunked missing, repeated or not last: 400 if every coding is recognised, 501 if any is not.
  if (!chunkedLast || !chunkedOnce) {
    static const std::array<std::string_view, 7> kKnown = {"chunked", "identity", "gzip",      "x-gzip",
                                                           "deflate", "compress", "x-compress"};
    bool allKnown = std::all_of(codings.begin(), codings.end(), [](const std::string& coding) {
      return std::find(kKnown.begin(), kKnown.end(), coding) != kKnown.end();
    });
    return allKnown ? 400 : 501;
  }
  // "gzip, chunked" is framed soundly but still gets 501, since only chunked is undone.
  return codings.size() == 1 ? 0 : 501;
}

}  // namespace pelmora::server
