#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::server {

// How a "+" reads: as itself in a path, as a blank in a query's keys and values (form style).
enum class PlusSign { Kept, Blank };

// The one decoder of "%" escapes for paths and queries. A "%" followed by two hexadecimal digits
// is the byte they spell; a "%" that is not (a broken escape) stays as sent, as browsers and the
// URL standard read it, so a text has exactly one reading wherever it is decoded.
std::string percentDecode(std::string_view text, PlusSign plus = PlusSign::Kept);

// Splits a path into percent-decoded segments: "/groceries/a%2Fb" gives {"groceries", "a/b"},
// so an id stays one segment whatever it holds. Nothing for a path that is not absolute.
std::optional<std::vector<std::string>> pathSegments(std::string_view path);

}  // namespace pelmora::server
