#pragma once

#include <string_view>

namespace pelmora {

enum class HttpMethod { Get, Post, Put, Patch, Delete };

// The method as it goes on the wire: "GET", "POST", ...
std::string_view methodName(HttpMethod method);

}  // namespace pelmora
