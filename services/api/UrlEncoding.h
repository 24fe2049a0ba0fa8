#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// Ids and query values come from the server or the user; encoded this way they stay one path
// segment or one query value whatever they hold. Unreserved characters (A-Z a-z 0-9 - . _ ~) pass
// unchanged, every other byte becomes %XX with capital hex digits.

// A whole segment of "." or ".." is encoded too ("%2E", "%2E%2E"), so it cannot climb the path.
std::string encodePathSegment(std::string_view segment);

// For the text after "=" (or a key before it) in a query.
std::string encodeQueryValue(std::string_view value);

// The host of an absolute URL as written (no scheme, user info, port or path); empty when `url`
// has none.
std::string urlHost(std::string_view url);

}  // namespace pelmora
