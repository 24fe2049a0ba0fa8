/*
 * Replaces known secret values inside free text, one non-empty secret at a time.
 */
#include "services/values/Redacted.h"

namespace pelmora {

std::string redactSecrets(std::string text, const std::vector<std::string>& secrets) {
  static const std::string kMark = "<redacted>";
  for (const std::string& secret : secrets) {
    if (secret.empty()) continue;
    // Searching resumes after the inserted mark, so the mark itself is never scanned again.
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMark.size())) {
      text.replace(at, secret.size(), kMark);
    }
  }
  return text;
}

}  // namespace pelmora
