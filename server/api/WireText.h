#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora::server {

// Texts as the wire and the people typing them write them.
std::string trim(std::string_view text);
bool isBlank(std::string_view text);
std::string lowercase(std::string text);
std::size_t codePoints(std::string_view text);
// The first letter of a name, capitalised when it is ASCII; "?" for a blank name.
std::string initialOf(const std::string& name);
bool looksLikeEmail(const std::string& email);
// Text of ASCII digits only, and not empty.
bool allDigits(std::string_view text);

}  // namespace pelmora::server
