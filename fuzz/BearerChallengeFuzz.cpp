// WWW-Authenticate values as a server may send them: each line of the input is one value.

#include "services/api/BearerChallenge.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmora;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  HttpHeaders headers;
  for (std::size_t start = 0; start <= input.size();) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string value(input.substr(start, end - start));
    for (const std::string& scheme : challengeSchemes(value)) {
      // A scheme is one word: never empty, never holding a blank or the "=" of a parameter.
      if (scheme.empty() || scheme.find_first_of(" \t=") != std::string::npos) std::abort();
      if (value.find(scheme) == std::string::npos) std::abort();
    }
    headers.add("WWW-Authenticate", value);
    start = end + 1;
  }
  (void)invitesRenewal(headers);
  return 0;
}
