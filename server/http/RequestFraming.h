#pragma once

#include <boost/beast/http.hpp>

#include <map>
#include <string>
#include <string_view>

namespace pelmora::server {

// A request's head as the front end reads it, before any body.
using RequestHead = boost::beast::http::request_header<>;

// The keys and values of the text after "?", decoded form style ("+" is a blank) by the one
// percent decoder; the first value of each key wins.
std::map<std::string, std::string> decodeQuery(std::string_view query);

// The status that refuses a request's framing, or 0 when its framing is sound. A body's length
// must be certain: a Transfer-Encoding that does not end in "chunked" leaves it to the
// connection's close, which a request cannot use, and beside a Content-Length it leaves two
// answers. Codings other than "chunked" are not decoded here.
int framingRefusal(const RequestHead& head);

}  // namespace pelmora::server
