/*
 * Maps each HttpMethod to the name sent on the wire.
 */
#include "platform/http/HttpMethod.h"

namespace pelmora {

std::string_view methodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Put:
      return "PUT";
    case HttpMethod::Patch:
      return "PATCH";
    case HttpMethod::Delete:
      return "DELETE";
  }
  // Reached only by a value outside the enumerators, such as a cast integer, which is sent as GET.
  return "GET";
}

}  // namespace pelmora
