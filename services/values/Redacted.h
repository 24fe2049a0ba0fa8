#pragma once

#include <string>
#include <vector>

namespace pelmora {

// How a password or token appears in a record's text form: never its value, only whether it is
// empty, which is all a log reader or a failed test needs.
inline std::string redacted(const std::string& secret) { return secret.empty() ? std::string() : "<redacted>"; }

// `text` with every occurrence of each non-empty secret replaced by "<redacted>".
std::string redactSecrets(std::string text, const std::vector<std::string>& secrets);

}  // namespace pelmora
